#pragma once

// The small rules of the sender window as values: what each field makes of
// a typed key, the mode code of a list item, the remarks limit and the
// version text.

#include <string>
#include <string_view>

#include "sender/sender_state.h"

namespace sender {

enum class FieldKind { Frequency, Call, Code, Remarks, OwnCall, OwnLocation, Password };

// The character a field keeps of a typed key (Enter is the caller's): the
// key itself, its upper-case form, or 0 when the field refuses it.
// `keepLowerCase` is the own-location field's exception in targets up to "2".
char16_t FieldKeyRule(FieldKind field, char16_t keyAscii, bool keepLowerCase = false);

// ModeCode of a mode-list item: its index, 50 for BEACON (11), 51 for TV Stn
// (12); 0 for nothing chosen.
int ModeCodeOfIndex(int listIndex);

// Characters at which the remarks turn red: 100 on a board of target 5,
// 20 everywhere else.
std::size_t RemarksColourLimit(const TargetMode& target);

// True when the own-location field keeps lower-case letters (targets whose
// number is 2 or less: the relay password is case-sensitive).
bool OwnLocationKeepsCase(const TargetMode& target);

// Frame1's caption: "Ver 1.05A  (ALT+S か Esc でこのウィンドウを消去できます）".
std::u16string VersionText(int major, int minor, int revision);

// The mode-list item (1 to 10) whose prefix equals the first three
// characters of `mode` (case matters); 0 when none does.
int ModeItemOfPrefix(const SenderState& state, std::u16string_view mode);

}  // namespace sender
