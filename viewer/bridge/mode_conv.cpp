/*
 * Builds and runs the window in which the user edits the logbook's spelling of each mode. The
 * controls are made once in the constructor, while the owner, level and version must be stored
 * before the first showing, because loading reads them to centre the window and choose the typing
 * limit. Loading fills the boxes from the table. Edits then live only in the boxes until unloading
 * passes them to the table, which also writes the settings.
 */
#include "viewer/bridge/mode_conv.h"

#include "common/text.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/tell_user.h"

namespace viewer {

namespace {

constexpr int kRows = 12;
constexpr int kFirstRowTop = 360;
constexpr int kBoxHeight = 300;
constexpr int kRowPitch = 360;
constexpr platform::Color kDialogBack = 0x00E0E0E0u;
constexpr platform::Color kBoxText = platform::RgbColor(0x00, 0x00, 0xFF);
constexpr platform::Color kBoxBack = platform::RgbColor(0xFF, 0xFF, 0xC0);
constexpr platform::Color kWarningText = platform::RgbColor(0xFF, 0x00, 0x00);

}  // namespace

ModeConv::ModeConv(platform::Shell& shell, platform::Dialogs& dialogs, ModeNameTable& modes,
                   common::SettingsStore& settings)
    : Form(shell, u"ModeConv"),
      Frame1(*this, u"Frame1", u"HAMLOG用モード表記変換テーブル"),
      Label2(*this, u"Label2", u"HAMLOG上のﾓｰﾄﾞ名"),
      Label3(*this, u"Label3"),
      MCcls(*this, u"MCcls", u"閉じる(&X)"),
      dialogs_(dialogs),
      modes_(modes),
      settings_(settings) {
    SetCaption(u"Mode Conv");
    Move(0, 0, 3810, 5505);
    SetBackColor(kDialogBack);
    SetBorderStyle(platform::FormBorder::FixedSingle);  // no maximise button

    Frame1.Move(60, 0, 3570, 4845);
    Frame1.SetBackColor(kDialogBack);
    Label2.SetContainer(&Frame1);
    Label2.Move(1620, 195, 1800, 165);
    Label2.SetAlignment(platform::TextAlignment::Center);
    Label2.SetBackColor(kDialogBack);
    platform::Font boxFont{u"ＭＳ ゴシック", 12, true};
    for (int n = 1; n <= kRows; ++n) {
        // Row 1 starts at 360 twips and row 12 at 360 + 11 * 360 = 4320; boxes 300 high leave a
        // gap of 60 between rows.
        const int top = kFirstRowTop + (n - 1) * kRowPitch;
        // Adding at the end of a deque does not move the elements already there, so references to
        // earlier rows stay valid while the loop goes on.
        platform::Label& label = label1_.emplace_back(*this, u"Label1", std::u16string(), n);
        label.SetContainer(&Frame1);
        label.Move(180, top + 45, 1320, 240);
        label.SetBackColor(kDialogBack);
        platform::TextBox& box = text1_.emplace_back(*this, u"Text1", n);
        box.SetContainer(&Frame1);
        box.Move(1560, top, 1800, kBoxHeight);
        box.SetAlignment(platform::TextAlignment::Center);
        box.SetFont(boxFont);
        box.SetForeColor(kBoxText);
        box.SetBackColor(kBoxBack);
        box.SetTabIndex(n - 1);
        // The row number is captured by value, since the loop variable is gone by the time a key
        // arrives.
        box.onKeyPress = [this, n](char16_t& keyAscii) { Text1_KeyPress(n, keyAscii); };
    }
    Label3.SetContainer(&Frame1);
    // The window's client area ends just below it (5505 twips with caption and menu).
    Label3.Move(180, kFirstRowTop + (kRows - 1) * kRowPitch + kBoxHeight + 5, 3200, 210);
    Label3.SetForeColor(kWarningText);
    Label3.SetBackColor(kDialogBack);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    MCcls.onClick = [this] { Unload(); };
}

// Labels come out eight characters long: BEACON gets one blank and the dash, while an item of
// eight or more characters is cut to its first eight and gets no dash.
std::u16string ModeConv::RowLabel(std::u16string_view item) {
    if (item.size() > 7) return common::Left(item, 8);
    std::u16string label(item);
    label.resize(7, u' ');
    return label + u"-";
}

void ModeConv::Open(platform::Form& owner, int logbookLevel, int versionNumber) {
    if (IsLoaded()) {
        // Already open: it comes to the front with the limit it opened with.
        Show(platform::ShowMode::Modeless, &owner);
        return;
    }
    owner_ = &owner;
    level_ = logbookLevel;
    versionNumber_ = versionNumber;
    Show(platform::ShowMode::Modeless, &owner);
}

void ModeConv::Form_Load() {
    // Centred over the main window (the owner is known only once shown).
    if (owner_ != nullptr) {
        // Half the difference in size is added to the owner's corner: an owner at 1000 and 9810
        // wide puts a dialog 3810 wide at 1000 + 6000 / 2 = 4000. An owner smaller than the dialog
        // gives a negative shift.
        Move(owner_->Left() + (owner_->Width() - Width()) / 2, owner_->Top() + (owner_->Height() - Height()) / 2, Width(),
             Height());
    }
    switch (level_) {
    case 4:
        // The number is the version without its point, so 448 is 4.48. The user is only warned;
        // loading goes on and the table can still be edited.
        if (versionNumber_ <= 448) {
            TellUser(dialogs_, u"すみません、お使いのHAMLOGのﾊﾞｰｼﾞｮﾝが古すぎます\r\nVer4.49 以上が必要です", owner_);
        }
        Label3.SetCaption(u"モード名はMax 3文字");
        limit_ = 3;
        break;
    case 5:
        Label3.SetCaption(u"モード名はMax20文字");
        limit_ = 20;
        break;
    // An unknown level gets the same limit as level 4, the shorter of the two.
    default:
        Label3.SetCaption(u"HAMLOGのﾊﾞｰｼﾞｮﾝ不明");
        limit_ = 3;
        break;
    }
    for (int n = 1; n <= static_cast<int>(kModeNameCount); ++n) {
        Text1(n).SetMaxLength(limit_);
        Text1(n).SetText(modes_.Entry(n));
    }
    // These rows have no entry in the table. Unloading stops at the last real entry, so the
    // placeholder text is never stored as a mode name.
    for (int n = static_cast<int>(kModeNameCount) + 1; n <= kRows; ++n) {
        Text1(n).SetText(u"無効");
        Text1(n).SetEnabled(false);
    }
    for (int n = 1; n <= kRows; ++n) Label1(n).SetCaption(RowLabel(kModeList[static_cast<std::size_t>(n)]));
    SetTopMost(true);
}

void ModeConv::Text1_KeyPress(int n, char16_t& keyAscii) {
    if (keyAscii == u'\r') {
        keyAscii = 0;
        // Enter moves to the next box and wraps within the enabled rows: 3 gives 3 % 10 + 1 = 4,
        // and 10 gives 0 + 1 = 1.
        Text1(n % static_cast<int>(kModeNameCount) + 1).SetFocus();
        return;
    }
    // Lower case is raised before the test below, which accepts capitals only. The change goes
    // back through the reference, as does the 0 that stands for a dropped key.
    if (keyAscii >= u'a' && keyAscii <= u'z') keyAscii = static_cast<char16_t>(keyAscii - u'a' + u'A');
    const bool taken = (keyAscii >= u'A' && keyAscii <= u'Z') || (keyAscii >= u'0' && keyAscii <= u'9') ||
                       keyAscii == u'/' || keyAscii == u'\b';
    if (!taken) {
        keyAscii = 0;
        return;
    }
    // Overwrite typing: the character at the caret is replaced (or, with
    // Backspace, removed); at the end of the text typing appends.
    Text1(n).SetSelLength(1);
}

void ModeConv::Form_Unload() {
    SetTopMost(false);
    // Entries are written whether changed or not, so a default that stood in for a missing key
    // becomes a stored value from the first close on.
    for (int n = 1; n <= static_cast<int>(kModeNameCount); ++n) modes_.Store(n, Text1(n).Text(), settings_);
}

}  // namespace viewer
