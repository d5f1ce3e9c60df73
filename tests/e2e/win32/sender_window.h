#pragma once

// QUILLET.exe's window seen from another program: its controls by their
// role, found among the window's children in the order the window creates
// them.

#include <windows.h>

#include <vector>

#include "tests/e2e/win32/program_in_folder.h"

namespace e2e_win32 {

inline constexpr wchar_t kSenderTitle[] = L"Quillet for Zelk/Tolp";

struct SenderControls {
    HWND frequency = nullptr, call = nullptr, code = nullptr, remarks = nullptr;
    HWND ownCall = nullptr, ownLocation = nullptr, password = nullptr;
    HWND modeList = nullptr, styleList = nullptr;
    HWND write = nullptr, erase = nullptr;  // "書き込み(&W)" and "情報取り消し"
};

inline SenderControls ControlsOfSender(HWND sender) {
    std::vector<HWND> edits, combos, buttons;
    struct Lists {
        std::vector<HWND>*edits, *combos, *buttons;
    } lists{&edits, &combos, &buttons};
    EnumChildWindows(
        sender,
        [](HWND child, LPARAM data) -> BOOL {
            auto* l = reinterpret_cast<Lists*>(data);
            const std::wstring kind = ClassOf(child);
            if (kind == L"Edit" && GetParent(child) != nullptr && ClassOf(GetParent(child)) != L"ComboBox") l->edits->push_back(child);
            if (kind == L"ComboBox") l->combos->push_back(child);
            if (kind == L"Button") l->buttons->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lists));
    SenderControls c;
    // The four spot fields, the two own fields, then the password in its frame.
    if (edits.size() == 7) {
        c.frequency = edits[0], c.call = edits[1], c.code = edits[2], c.remarks = edits[3];
        c.ownCall = edits[4], c.ownLocation = edits[5], c.password = edits[6];
    }
    if (combos.size() == 2) c.modeList = combos[0], c.styleList = combos[1];
    // Import, clear, write, delete, the check box, then the radio's button
    // (hidden while the radio is not in use).
    if (buttons.size() == 6) c.write = buttons[2], c.erase = buttons[3];
    return c;
}

}  // namespace e2e_win32
