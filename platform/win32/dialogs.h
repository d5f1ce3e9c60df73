#pragma once

// Message boxes and the file-open dialog of Windows, owned by the shell's windows.

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/forms.h"

namespace platform::win32 {

class Win32Shell;

class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(Win32Shell& shell) : shell_(shell) {}
    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) override;

private:
    HWND OwnerWindow(const Form* owner) const;
    Win32Shell& shell_;
};

// The filter text of GetOpenFileNameW: each description and pattern ended
// by a NUL, the whole list by a second one.
std::wstring NativeFileFilter(std::u16string_view filter);
// The flags and buttons of MessageBoxW for a request, and its answer.
UINT MessageBoxStyle(const MessageBoxRequest& request);
MessageAnswer MessageBoxAnswer(MessageButtons buttons, int result);

}  // namespace platform::win32
