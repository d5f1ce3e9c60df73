#pragma once

// Modal message boxes and the file-open dialog, with the system's own texts
// passed in by the callers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Form;

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Information, Exclamation, Critical, Question };
enum class MessageAnswer { Ok, Yes, No };

struct MessageBoxRequest {
    std::u16string text;
    std::u16string title;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    Form* owner = nullptr;  // the box is modal to this window (nullptr: the active one)
};

struct FileOpenRequest {
    std::u16string title;
    // Description and pattern pairs: "(HAMLOGW.EXE)|HAMLOGW.EXE|".
    std::u16string filter;
    std::u16string initialFolder;
    std::u16string fileName;      // preset name in the name box
    bool mustExist = true;        // only existing files can be chosen
    bool hideReadOnly = true;     // no "open read-only" box
    Form* owner = nullptr;
    // The filter pair chosen when the dialog opens, from 1 (0: the first).
    int filterIndex = 0;
};

// One description/pattern pair of a filter text; a pattern may hold several
// masks separated by ";".
struct FileFilter {
    std::u16string description;
    std::u16string pattern;
    bool operator==(const FileFilter&) const = default;
};

// Splits "desc|pattern|desc|pattern|" into pairs; a trailing "|" and a last
// description without a pattern are dropped, and empty pairs are skipped.
std::vector<FileFilter> ParseFileFilter(std::u16string_view filter);

// What a message box shows of its text. A box must fit on the screen with
// its buttons: a text longer than kMaxMessageChars characters or
// kMaxMessageLines lines (an answer of a site, say) is cut in the middle.
// Its first lines stay, then a line "…", then its last line (the
// conclusion or the question); every shorter text is shown as it is. A
// run of more than kMaxMessageRun characters without a blank (an address,
// say), which a box would not wrap, gets a line break after each
// kMaxMessageRun; those breaks count as lines too.
inline constexpr std::size_t kMaxMessageChars = 600;
inline constexpr std::size_t kMaxMessageLines = 16;
inline constexpr std::size_t kMaxMessageRun = 60;
// The mark in the line where a text was cut.
inline constexpr std::u16string_view kMessageCutMark = u"…";
std::u16string MessageBoxText(std::u16string_view text);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box, with MessageBoxText of the request's text, and waits
    // for the user's answer. A Yes/No box closed another way answers No; an
    // OK box answers Ok.
    virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
    // The chosen file's full path; nullopt when the user cancelled.
    virtual std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) = 0;
};

}  // namespace platform
