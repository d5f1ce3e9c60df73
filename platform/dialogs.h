#pragma once

// Modal message boxes and the file-open dialog, with the system's own texts
// passed in by the callers.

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
    // A Yes/No box with No as its default button, so Enter alone answers No.
    bool defaultNo = false;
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

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the box and waits for the user's answer. A Yes/No box closed
    // another way answers No; an OK box answers Ok.
    virtual MessageAnswer ShowMessage(const MessageBoxRequest& request) = 0;
    // The chosen file's full path; nullopt when the user cancelled.
    virtual std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) = 0;
};

}  // namespace platform
