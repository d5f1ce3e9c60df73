#pragma once

#include <deque>
#include <string>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/forms.h"

namespace viewer {

class ModeNameTable;

// The mode-name dialog: one row per mode list item 1 to 12, the logbook's
// spelling in an overwrite-typing box; closing it stores the table.
class ModeConv : public platform::Form {
public:
    ModeConv(platform::Shell& shell, platform::Dialogs& dialogs, ModeNameTable& modes, common::SettingsStore& settings);

    platform::Frame Frame1;
    platform::Label Label2;
    platform::Label Label3;
    platform::MenuItem MCcls;

    // The control arrays Label1(1 … 12) and Text1(1 … 12).
    platform::Label& Label1(int n) { return label1_.at(static_cast<std::size_t>(n - 1)); }
    platform::TextBox& Text1(int n) { return text1_.at(static_cast<std::size_t>(n - 1)); }

    // Opens the dialog (not modal) over `owner` for a logbook of this level
    // and version number; the typing limit is fixed until it closes.
    void Open(platform::Form& owner, int logbookLevel, int versionNumber);

    // A mode list item as its row's label shows it ("SSB" + four blanks + "-").
    static std::u16string RowLabel(std::u16string_view item);

private:
    void Form_Load();
    void Form_Unload();
    void Text1_KeyPress(int n, char16_t& keyAscii);

    platform::Dialogs& dialogs_;
    ModeNameTable& modes_;
    common::SettingsStore& settings_;
    std::deque<platform::Label> label1_;
    std::deque<platform::TextBox> text1_;
    platform::Form* owner_ = nullptr;
    int level_ = 0;
    int versionNumber_ = 0;
    std::size_t limit_ = 3;
};

}  // namespace viewer
