// A logbook peer written against the bare Win32 API, with nothing of this
// project in it: one top-level window of the logbook's class "TThwin" that
// answers every copy-data message with its own handle (the window that is
// to take the keystrokes) and writes, in the order its window procedure
// sees them, every copy-data message (tag, cbData and exactly cbData bytes)
// and every keyboard message to the record file.
//
//   raw_logbook RECORD [SLOW_MS]
//
// SLOW_MS: each keyboard message takes this long before it is recorded, as
// a busy logbook's would; a sender that sends its next message before the
// keys are taken then shows in the record's order.

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

HANDLE record = INVALID_HANDLE_VALUE;
DWORD slowMs = 0;

void Write(const std::string& line) {
    const std::string text = line + "\n";
    DWORD written = 0;
    WriteFile(record, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

const char* KeyMessageName(UINT message) {
    switch (message) {
    case WM_KEYDOWN: return "WM_KEYDOWN";
    case WM_KEYUP: return "WM_KEYUP";
    case WM_SYSKEYDOWN: return "WM_SYSKEYDOWN";
    case WM_SYSKEYUP: return "WM_SYSKEYUP";
    case WM_CHAR: return "WM_CHAR";
    case WM_SYSCHAR: return "WM_SYSCHAR";
    case WM_DEADCHAR: return "WM_DEADCHAR";
    case WM_SYSDEADCHAR: return "WM_SYSDEADCHAR";
    default: return nullptr;
    }
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const char* name = KeyMessageName(message)) {
        if (slowMs > 0) Sleep(slowMs);
        char line[64];
        std::snprintf(line, sizeof line, "%s %u", name, static_cast<unsigned>(wParam));
        Write(line);
        // Then as any window: Alt+letter asks the system's menu handling.
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::string line = "WM_COPYDATA " + std::to_string(data->dwData) + " " + std::to_string(data->cbData);
        if (data->cbData > 0) line += " ";
        const auto* bytes = static_cast<const unsigned char*>(data->lpData);
        for (DWORD i = 0; i < data->cbData; ++i) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
            line += hex;
        }
        Write(line);
        return reinterpret_cast<LRESULT>(window);
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) return 2;
    if (count >= 3) slowMs = static_cast<DWORD>(std::wcstoul(arguments[2], nullptr, 10));
    record = CreateFileW(arguments[1], GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    if (record == INVALID_HANDLE_VALUE) return 3;

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"TThwin";
    if (RegisterClassW(&windowClass) == 0) return 4;
    HWND window = CreateWindowExW(0, L"TThwin", L"Raw logbook input", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 320, 200, nullptr,
                                  nullptr, instance, nullptr);
    if (window == nullptr) return 5;
    Write("ready");

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CloseHandle(record);
    return 0;
}
