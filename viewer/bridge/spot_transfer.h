#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/copy_data.h"
#include "platform/forms.h"
#include "platform/window_services.h"
#include "viewer/feed/spot_record.h"

namespace viewer {

class ModeNameTable;
class RoadsideData;

// The logbook's input-window fields the transfer writes (data tags).
namespace logbook_tag {
inline constexpr std::uint32_t kCallLevel4 = 196608;  // 0x30000: the main call
inline constexpr std::uint32_t kCallLevel5 = 196609;  // 0x30001: call with its second part
inline constexpr std::uint32_t kPortable = 1;
inline constexpr std::uint32_t kFrequency = 6;
inline constexpr std::uint32_t kMode = 7;
inline constexpr std::uint32_t kCode = 8;
inline constexpr std::uint32_t kLocationName = 12;
inline constexpr std::uint32_t kRemarks1 = 13;
inline constexpr std::uint32_t kRemarks2 = 14;
inline constexpr std::uint32_t kCodeCheck = 19;
}  // namespace logbook_tag

inline constexpr std::u16string_view kCallKindNormal = u"NOR";
inline constexpr std::u16string_view kCallKindDx = u"$DX";

// The values a transfer hands to the logbook (or to the award-progress program).
struct PreparedSpot {
    std::u16string mainCall;
    std::u16string secondPart;
    std::u16string callKind = std::u16string(kCallKindNormal);
    std::u16string frequency;  // MHz, "#.0000", or empty
    std::u16string locationCode;
    std::u16string logbookMode;
    std::u16string locationName;
    std::u16string roadsideRemark;
    bool operator==(const PreparedSpot&) const = default;
};

// The call sign, trimmed and without blanks; empty when any character lies
// outside "," … "Z" (lower case and double-byte characters empty it).
std::u16string CleanCallSign(std::u16string_view call);
// Splits a clean call sign at its first slash into main call, second part and
// call kind; the shorter part before the slash makes it "$DX", and then the
// parts swap unless the award-progress link is on.
void SplitCallSign(std::u16string_view call, bool meronLink, PreparedSpot& spot);
// kHz text ("7,025.0") to MHz in "#.0000" ("7.0250"); empty when the text
// holds anything but digits, "," and "." or is no number.
std::u16string FrequencyInMhz(std::u16string_view kHz);

// The transfer's value preparation from a spot as the grid shows it, with
// the mode table and the roadside lookup as they are now. A code that
// begins with a double-byte character is a roadside station's name:
// converted when the data file exists, dropped otherwise.
PreparedSpot PrepareSpot(const SpotRecord& spot, const ModeNameTable& modes, const RoadsideData& roadside,
                         bool meronLink);

// One field message of the transfer, before it becomes a CopyDataText.
struct FieldMessage {
    std::uint32_t tag = 0;
    std::u16string text;
    common::ByteCountRule rule = common::ByteCountRule::Characters;
    bool operator==(const FieldMessage&) const = default;
};

// Switches the fill reads at each transfer.
struct FillSettings {
    bool codeCheck = false;  // CodeCheck: the finish opens the logbook's code check
    int toRemarks = 1;       // 1: the roadside remark goes to REM1, else REM2
};

// The field messages in the order they are sent: fifteen clearing messages,
// the call sign by the logbook's level (4, 5; 0 sends none), frequency,
// location name, remark, then mode and code when they are not empty.
std::vector<FieldMessage> LogbookFieldMessages(const PreparedSpot& spot, int level, int toRemarks);

enum class FillOutcome {
    Finished,         // every message answered and the keystrokes taken
    NoAnswer,         // a message reached no window or was not answered in time
    NoFrontWindow,    // the answer named no window that could be brought to the front, or the keys were refused
    KeysNotConfirmed  // every step done, but the logbook did not confirm taking a keystroke in time
};

// How long bringing the logbook's window to the front waits for this
// program to hold the focus. The user left the focus with us (the double
// click, Enter), so it is normally there at once; past the bound the front
// step goes ahead all the same (and when the system keeps another window in
// front, the transfer ends there, as any failed step ends it). The code
// check's second front step does not wait: the fill itself put the
// logbook's input window in front and pressed its keys there, so the focus
// is the logbook's, the system lets the program that made the last input
// bring a window forward, and a wait would only cost its whole bound.
inline constexpr std::chrono::milliseconds kOwnFocusWait{250};

// Fills the logbook's input window and presses the finishing keys there.
// The sequence stops at the first step that fails, without a message; a
// logbook that does not answer costs one time-out, not one per field. Keys
// sent but not confirmed in time are in the logbook's input already: the
// sequence goes on with them, and the outcome says so.
class LogbookFiller {
public:
    LogbookFiller(platform::WindowServices& windows, platform::Shell& shell,
                  std::chrono::milliseconds ownFocusWait = kOwnFocusWait)
        : windows_(&windows), shell_(&shell), ownFocusWait_(ownFocusWait) {}

    FillOutcome FillLogbookInput(platform::WindowHandle ownWindow, platform::WindowHandle logbook, int level,
                                 const FillSettings& settings, const PreparedSpot& spot);

private:
    std::optional<std::int64_t> Send(platform::WindowHandle own, platform::WindowHandle logbook, const FieldMessage& m);
    // The answer taken as a window handle: a window with a title, brought to
    // the front once this program holds the focus (or the wait's bound has
    // passed) when `waitForOwnFocus`. The window in front, 0 when none.
    platform::WindowHandle FrontAnswerWindow(std::int64_t answer, bool waitForOwnFocus = true);
    // Our events run meanwhile, so the user's click back into the viewer
    // (or the system's activation) can arrive.
    void WaitForOwnFocus();
    // Into `front`, the window the last front step brought there. False when
    // the keys were refused or no window is in front; keys sent but not
    // confirmed in time count as pressed and are noted.
    bool Press(platform::WindowHandle front, int keyCode, int shift, bool& unconfirmed);

    platform::WindowServices* windows_;
    platform::Shell* shell_;
    std::chrono::milliseconds ownFocusWait_;
};

}  // namespace viewer
