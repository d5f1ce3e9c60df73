#pragma once

// What the viewer and the sender agree on: they share no memory and meet
// only through the sender's window title and its command line.

#include <string>
#include <string_view>

namespace common {

// The sender's window title, by which the viewer finds a running sender to
// close it.
inline constexpr std::u16string_view kSenderWindowTitle = u"Quillet for Zelk/Tolp";
// The sender's program file (with the platform's executable suffix) in the
// viewer's folder.
inline constexpr std::u16string_view kSenderProgramName = u"QUILLET";
// The target the viewer always starts the sender for: the cluster site.
inline constexpr std::u16string_view kClusterSiteTarget = u"6";

// The sender's command line: base address "=" target "=" link flag.
struct SenderCommandLine {
    std::u16string baseAddress;
    std::u16string targetMode;
    std::u16string linkFlag = u"0";  // "1": the award-progress link is on
    bool operator==(const SenderCommandLine&) const = default;
};

// The viewer's side: the parts joined as they are (an address holding "="
// is passed on unchanged and splits wrongly on the other side).
std::u16string FormatSenderCommandLine(const SenderCommandLine& line);

// The sender's side: the text before the first "=", the text up to the next
// "=", and the rest; a link flag other than "1" is "0". Nothing is trimmed.
// A missing separator leaves the parts after it empty.
SenderCommandLine ParseSenderCommandLine(std::u16string_view text);

}  // namespace common
