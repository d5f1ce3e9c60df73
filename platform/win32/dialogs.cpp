#include <windows.h>
#include <cderr.h>
#include <commdlg.h>

#include "platform/win32/dialogs.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

UINT MessageBoxStyle(const MessageBoxRequest& request) {
    UINT style = request.buttons == MessageButtons::YesNo ? MB_YESNO : MB_OK;
    if (request.buttons == MessageButtons::YesNo && request.defaultNo) style |= MB_DEFBUTTON2;
    switch (request.icon) {
    case MessageIcon::Information: style |= MB_ICONINFORMATION; break;
    case MessageIcon::Exclamation: style |= MB_ICONEXCLAMATION; break;
    case MessageIcon::Critical: style |= MB_ICONERROR; break;
    case MessageIcon::Question: style |= MB_ICONQUESTION; break;
    case MessageIcon::None: break;
    }
    return style | MB_APPLMODAL | MB_SETFOREGROUND;
}

MessageAnswer MessageBoxAnswer(MessageButtons buttons, int result) {
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return result == IDYES ? MessageAnswer::Yes : MessageAnswer::No;  // closed another way: No
}

HWND Win32Dialogs::OwnerWindow(const Form* owner) const {
    if (owner != nullptr) {
        if (HWND window = shell_.NativeWindowOf(*owner)) return window;
    }
    // Covers a request without an owner and a form without a native window. It sees only the
    // calling thread's windows and may be null, which leaves the dialog unowned.
    HWND active = GetActiveWindow();
    return active;
}

MessageAnswer Win32Dialogs::ShowMessage(const MessageBoxRequest& request) {
    // On the way out of an ended program no box shows: the answer is the one
    // a box closed without a choice gives.
    if (shell_.Ended()) return MessageBoxAnswer(request.buttons, 0);
    const std::u16string text = MessageBoxText(request.text);
    const int result = MessageBoxW(OwnerWindow(request.owner), WidePtr(text), WidePtr(request.title), MessageBoxStyle(request));
    return MessageBoxAnswer(request.buttons, result);
}

// Each part ends in a NUL and one more NUL closes the list: "Text" with "*.txt" gives 4+1+5+1+1 =
// 12 units.
std::wstring NativeFileFilter(std::u16string_view filter) {
    std::wstring native;
    for (const FileFilter& pair : ParseFileFilter(filter)) {
        native += ToWide(pair.description);
        native.push_back(L'\0');
        native += ToWide(pair.pattern);
        native.push_back(L'\0');
    }
    native.push_back(L'\0');
    if (native.size() == 1) native.push_back(L'\0');  // an empty list is still double-ended
    return native;
}

std::optional<std::u16string> Win32Dialogs::ShowFileOpen(const FileOpenRequest& request) {
    if (shell_.Ended()) return std::nullopt;
    const std::wstring filter = NativeFileFilter(request.filter);
    const std::wstring title = ToWide(request.title);
    const std::wstring folder = ToWide(request.initialFolder);
    std::wstring buffer(32768, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::fill(buffer.begin(), buffer.end(), L'\0');
        if (attempt == 0) {
            const std::wstring preset = ToWide(request.fileName).substr(0, buffer.size() - 1);
            std::copy(preset.begin(), preset.end(), buffer.begin());
        }
        OPENFILENAMEW dialog{};
        dialog.lStructSize = sizeof(dialog);
        dialog.hwndOwner = OwnerWindow(request.owner);
        dialog.lpstrFilter = filter.size() > 2 ? filter.c_str() : nullptr;
        dialog.nFilterIndex = static_cast<DWORD>(request.filterIndex > 0 ? request.filterIndex : 1);
        dialog.lpstrFile = buffer.data();
        dialog.nMaxFile = static_cast<DWORD>(buffer.size());
        dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
        // The working folder stays as it was: the programs find their files by their own folder.
        dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
        if (request.mustExist) dialog.Flags |= OFN_FILEMUSTEXIST;
        if (request.hideReadOnly) dialog.Flags |= OFN_HIDEREADONLY;
        if (GetOpenFileNameW(&dialog)) return FromWide(buffer.c_str());
        // A preset name the dialog refuses (a bad character) must not keep it
        // from opening: try once more with an empty name box.
        if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || request.fileName.empty()) break;
    }
    return std::nullopt;
}

}  // namespace platform::win32
