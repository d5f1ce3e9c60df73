#include "sender/quillet_form.h"

#include <optional>

#include "common/sender_contract.h"
#include "common/text.h"
#include "common/window_placement.h"
#include "sender/field_rules.h"
#include "sender/logbook_receiver.h"
#include "sender/rig_import.h"
#include "sender/posting/spot_poster.h"
#include "sender/sender_state.h"
#include "sender/sender_diagnostics.h"
#include "sender/settings_keys.h"
#include "sender/site_password.h"
#include "sender/spot_posting.h"

namespace sender {

namespace {

// Compared for equality, not tested as bits: a further modifier held down makes the combination
// fail.
constexpr int kAltOnly = platform::kAltMask;
constexpr int kCtrlAltOnly = platform::kCtrlMask | platform::kAltMask;

// The position is the style code Combo2's click stores, so the order must not change; entry 0 is
// the heading and stands for no choice.
constexpr std::u16string_view kStyleItems[] = {u"運用ｽﾀｲﾙ", u"QRP", u"モービル", u"Satellite", u"EME", u"移動運用", u"固定局"};
// The position matters here too: FillLists takes entries 1 to 10 (SSB to ATV) as mode prefixes,
// and ModeCodeOfIndex turns the chosen position into the mode code.
constexpr std::u16string_view kModeItems[] = {u"Mode選択", u"SSB", u"CW",    u"FM",  u"AM",     u"RTTY",  u"PSK",
                                              u"SSTV",     u"WS",  u"WiRES", u"ATV", u"BEACON", u"TV Stn"};

platform::Font BoldFont() {
    platform::Font font;
    font.bold = true;
    return font;
}

// A stored edge in twips; a missing value (or no number) places it at 0.
int StoredEdge(const std::optional<std::u16string>& value) {
    if (!value) return 0;
    return static_cast<int>(common::ToInteger(*value).value_or(0));
}

// The second search starts one past the first hit, so one sign is not counted twice: "a=b" gives
// false, "a=b=c" gives true.
bool HasTwoSeparators(std::u16string_view line) {
    const std::size_t first = line.find(u'=');
    return first != std::u16string_view::npos && line.find(u'=', first + 1) != std::u16string_view::npos;
}

}  // namespace

QuilletForm::QuilletForm(Collaborators collaborators)
    : Form(collaborators.shell, u"QuilletForm"),
      Frame1(*this, u"Frame1"),
      Label1(*this, u"Label1", u"Freq KHz(F1)"),
      Text1(*this, u"Text1"),
      Label2(*this, u"Label2", u"Call (F2)"),
      Text2(*this, u"Text2"),
      Label3(*this, u"Label3", u"Code(F3)"),
      Text3(*this, u"Text3"),
      Label4(*this, u"Label4", u"Remarks(QTH etc)  (F4)"),
      Text4(*this, u"Text4"),
      Combo3(*this, u"Combo3"),
      Combo2(*this, u"Combo2"),
      Command4(*this, u"Command4", u"Hamlog からデータ取り込み(&R)"),
      Command2(*this, u"Command2", u"各ﾌｨｰﾙﾄﾞのALL Clear(&C)"),
      Command1(*this, u"Command1", u"書き込み(&W)"),
      Command3(*this, u"Command3", u"情報取り消し"),
      Check1(*this, u"Check1", u"Code欄を「道の駅ｺｰﾄﾞ」に変換する"),
      Label6(*this, u"Label6", u"自局のｺｰﾙｻｲﾝ"),
      Text5(*this, u"Text5"),
      Label7(*this, u"Label7", u"自局の運用場所"),
      Text8(*this, u"Text8"),
      Frame2(*this, u"Frame2", u"Password"),
      Text6(*this, u"Text6"),
      Label5(*this, u"Label5"),
      Timer1(*this, u"Timer1"),
      Command5(*this, u"Command5", std::u16string(kRigImportCaption)),
      Timer2(*this, u"Timer2"),
      c_(collaborators) {
    SetCaption(std::u16string(common::kSenderWindowTitle));
    SetBorderStyle(platform::FormBorder::FixedToolWindow);
    SetBackColor(kSenderBackColor);
    Move(0, 0, kSenderClientWidth, kSenderClientHeight);

    // Everything sits in Frame1; positions are inside it.
    Frame1.Move(60, 0, 10335, 2130);
    Frame1.SetBackColor(kSenderBackColor);
    Frame1.SetToolTipText(std::u16string(kDiagnosticsKeyTip));
    for (platform::Control* c : Controls()) {
        if (c == &Frame1 || c == &Timer1) continue;
        c->SetContainer(c == &Text6 ? static_cast<platform::Control*>(&Frame2) : &Frame1);
        if (c->Kind() == platform::ControlKind::Label || c->Kind() == platform::ControlKind::CheckBox ||
            c->Kind() == platform::ControlKind::Frame) {
            c->SetBackColor(kSenderBackColor);
        }
    }

    // Top row: the four spot fields under their labels; the write and
    // delete buttons at the right edge.
    Label1.Move(120, 210, 1215, 240);
    Text1.Move(120, 450, 1215, 330);
    Label2.Move(1395, 210, 1875, 240);
    Text2.Move(1395, 450, 1875, 330);
    Label3.Move(3330, 210, 975, 240);
    Text3.Move(3330, 450, 975, 330);
    Label4.Move(4365, 210, 4335, 240);
    Text4.Move(4365, 450, 4335, 330);
    Command1.Move(8820, 210, 1395, 660);
    Command3.Move(8820, 930, 1395, 360);
    // Second row: the lists, import and clear; the check box under import.
    Combo3.Move(120, 870, 1215, 300);
    Combo2.Move(1395, 870, 1875, 300);
    Command4.Move(3330, 870, 2970, 330);
    Command2.Move(6360, 870, 2340, 330);
    Check1.Move(3330, 1260, 3570, 255);
    // Bottom row: own call and location, the password frame to their right.
    Label6.Move(120, 1620, 1215, 240);
    Text5.Move(1395, 1560, 1455, 330);
    Label7.Move(2940, 1620, 1335, 240);
    Text8.Move(4320, 1560, 1335, 330);
    Frame2.Move(5760, 1530, 1800, 540);
    Text6.Move(90, 195, 1620, 300);
    Label5.Move(8820, 1740, 1395, 240);

    // Design-time settings of the fields.
    for (platform::TextBox* box : {&Text1, &Text2, &Text3, &Text5, &Text8, &Text6}) box->SetImeMode(platform::ImeMode::Off);
    for (platform::TextBox* box : {&Text1, &Text2, &Text3, &Text5, &Text8}) box->SetFont(BoldFont());
    Text1.SetMaxLength(9);
    Text2.SetMaxLength(20);
    Text3.SetMaxLength(6);
    Text4.SetMaxLength(100);
    Text4.SetImeMode(platform::ImeMode::NoControl);
    Text5.SetMaxLength(10);
    Text8.SetMaxLength(9);
    Text6.SetMaxLength(20);
    Text6.SetPasswordChar(u'*');
    for (platform::TextBox* box : {&Text5, &Text8}) {
        box->SetAlignment(platform::TextAlignment::Center);
        box->SetForeColor(kOwnFieldColor);
    }
    Label6.SetToolTipText(u"Max 10文字");
    Text5.SetToolTipText(u"Max 10文字");
    Label7.SetToolTipText(u"Max 9文字");
    Text8.SetToolTipText(u"Max 9文字");
    Combo2.SetToolTipText(u"QRP  MOBILE etc");
    Command4.SetToolTipText(u"Hamlogの入力ウィンドウから取り込みます");
    Command4.SetEnabled(false);
    Command2.SetToolTipText(u"上の４つのフィールド全てを白紙化します");
    Command1.SetToolTipText(u"サイトへ上の情報を送信します");
    Command1.SetGraphical(true);
    Command3.SetToolTipText(u"送信済み情報を消去します。");
    Command3.SetEnabled(false);
    Command3.SetGraphical(true);
    Frame2.SetVisible(false);

    // Tab order: own location first, the password last.
    int tab = 0;
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             &Text8, &Combo3, &Combo2, &Command4, &Command3, &Text5, &Command1, &Text1, &Text2, &Text3, &Text4, &Command2,
             &Check1, &Text6, &Frame1, &Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Frame2, &Timer1}) {
        c->SetTabIndex(tab++);
    }
    // The radio's button, under the clear button, shown only while the
    // radio is in use. It shares the logbook import's tab index: made after
    // it, it comes right after it, and every other index stays as designed.
    Command5.Move(6960, 1215, 1800, 300);
    Command5.SetToolTipText(std::u16string(kRigImportToolTip));
    Command5.SetGraphical(true);
    Command5.SetVisible(false);
    Command5.SetTabIndex(Command4.TabIndex());
    Timer2.SetTabIndex(tab++);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    onKeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    Command1.onClick = [this] { c_.posting.PostSpot(); };
    Command3.onClick = [this] { c_.posting.DeleteSpot(); };
    Command4.onClick = [this] { c_.receiver.ImportFromLogbook(); };
    Command2.onClick = [this] { Command2_Click(); };
    Timer1.onTimer = [this] { c_.posting.ResetButtons(); };
    WireFieldEntry();
}

void QuilletForm::Form_Load() {
    if (RunStartUp()) return;
    // A failed start says so and closes the window the normal way.
    RemoveMessageHookAndCancel();
    c_.dialogs.ShowMessage({std::u16string(kStartErrorText), std::u16string(posting::kMessageTitle),
                            platform::MessageButtons::Ok, platform::MessageIcon::None, this});
    Unload();
}

bool QuilletForm::RunStartUp() {
    SenderState& state = c_.state;
    common::SettingsStore& settings = c_.settings;

    // Every key press reaches the window before its controls.
    SetKeyPreview(true);
    state.loadedFlag = false;
    // The hook: the logbook's and Meron's copy-data texts.
    c_.windows.InstallMessageHook(Shell().WindowOf(*this),
                                  [this](const platform::WindowMessage& message) -> std::optional<std::int64_t> {
                                      if (message.kind == platform::WindowMessage::Kind::CopyData) {
                                          c_.receiver.ReceiveCopyData(message.copyData);
                                      }
                                      return std::nullopt;
                                  });
    c_.logbook = peers::logbook::StartLogbookState(c_.windows);
    PlaceWindow();

    // Own call and location; without a stored call nothing can be posted.
    const std::u16string myCall = settings.ReadSetting(keys::kMyInfo, keys::kMyCall);
    if (myCall != keys::kMyInfo) {
        Command1.SetEnabled(true);
        const std::u16string myQth = settings.ReadSetting(keys::kMyInfo, keys::kMyQTH);
        Text5.SetText(myCall);
        Text8.SetText(myQth == keys::kMyInfo ? u"" : myQth);
    } else {
        DisableWriteAndDelete();
        Text5.SetText(u"");
        Text8.SetText(u"");
        Text6.SetText(u"");
    }
    // The change rules run also where setting the text changed nothing.
    Text5_Change();
    Text8_Change();

    state.password = c_.password.Read();
    Text6.SetText(state.password);
    if (state.password.empty()) DisableWriteAndDelete();

    if (settings.ReadSetting(keys::kMyInfo, keys::kMichiConv) == u"1") {
        Check1.SetValue(1);
    } else {
        state.roadsideConversion = false;
        Check1.SetValue(0);
    }

    FillLists();
    c_.rig.ReadSettings();

    // A line with fewer than two "=" leaves the start without its parts.
    const std::u16string line = c_.environment.CommandLine();
    if (!HasTwoSeparators(line)) return false;
    const common::SenderCommandLine commandLine = common::ParseSenderCommandLine(line);
    state.baseAddress = commandLine.baseAddress;
    state.targetMode = TargetMode(commandLine.targetMode);
    state.linkFlag = commandLine.linkFlag;

    ConfigureForTarget();
    if (state.targetMode.IsRelay() && !c_.posting.PrefillRelayPassword()) return false;

    state.insertMode = false;
    Label5.SetCaption(std::u16string(kOverwriteText));

    const bool canImport =
        !state.LinkOn() && peers::logbook::FindLogbook(c_.logbook, c_.windows) != peers::logbook::LogbookLevel::Unknown;
    Command4.SetEnabled(canImport);
    Check1.SetEnabled(canImport);

    const common::BuildVersion& version = c_.version;
    Frame1.SetCaption(VersionText(version.major, version.minor, version.revision));
    SetTopMost(true);
    state.loadedFlag = true;
    state.frequencyLock = false;
    return true;
}

void QuilletForm::PlaceWindow() {
    const common::SettingsStore& settings = c_.settings;
    // The designed client area, whatever the frame of this shell takes.
    const int frameWidth = Width() - ScaleWidth();
    const int frameHeight = Height() - ScaleHeight();
    // Only the top and left edges are kept; the size is the design's.
    const common::StoredPlacement stored = common::ReadPlacement(settings, keys::kQUILLETPOS, keys::kQUILLETPOS);
    Move(StoredEdge(stored.left), StoredEdge(stored.top), kSenderClientWidth + frameWidth, kSenderClientHeight + frameHeight);
}

void QuilletForm::FillLists() {
    SenderState& state = c_.state;
    Combo2.Clear();
    for (std::u16string_view item : kStyleItems) Combo2.AddItem(std::u16string(item));
    Combo3.Clear();
    for (std::u16string_view item : kModeItems) Combo3.AddItem(std::u16string(item));
    for (int i = 1; i <= 10; ++i) {
        state.modePrefixes[static_cast<std::size_t>(i - 1)] = common::UCase(common::Left(Combo3.List(i), 3));
    }
    Combo2.SetListIndex(0);
    Combo3.SetListIndex(0);
}

void QuilletForm::ConfigureForTarget() {
    const TargetMode& target = c_.state.targetMode;
    struct Setup {
        bool passwordFrame;
        bool lists;
        std::size_t frequencyMax;
        std::size_t callMax;
        bool codeEnabled;
        std::size_t codeMax;
        std::size_t remarksMax;
        platform::ImeMode remarksIme;
        std::size_t ownCallMax;
        std::u16string_view ownLocationLabel;
        bool emptyOwnLocation;
        bool ownLocationEnabled;
        std::size_t ownLocationMax;
        char16_t ownLocationMask;
        std::u16string_view frequencyLabel;
    };
    constexpr auto kFree = platform::ImeMode::NoControl;
    constexpr auto kOff = platform::ImeMode::Off;
    std::optional<Setup> setup;
    if (target.Is(u"6")) {
        setup = Setup{true, true, 9, 10, true, 9, 20, kFree, 10, u"自局の運用場所", false, true, 9, 0, u"Freq KHz(F1)"};
    } else if (target.Is(u"1")) {
        setup = Setup{false, false, 8, 12, false, 6, 30, kOff, 8, u"パスワード", true, true, 8, u'*', u"Freq KHz(F1)"};
    } else if (target.Is(u"2")) {
        setup = Setup{false, false, 8, 12, false, 6, 30, kOff, 8, u"", true, false, 9, 0, u"Freq KHz(F1)"};
    } else if (target.Is(u"3") || target.Is(u"4")) {
        setup = Setup{false, false, 9, 10, true, 6, 20, kFree, 10, u"自局の運用場所", false, true, 6, 0, u"Freq MHz(F1)"};
    } else if (target.Is(u"5")) {
        setup = Setup{false, false, 9, 10, true, 6, 100, kFree, 10, u"自局の運用場所", false, true, 6, 0, u"Freq MHz(F1)"};
    } else if (target.Is(u"10")) {
        setup = Setup{false, true, 9, 10, true, 6, 20, kFree, 10, u"投稿KEY", true, true, 10, u'*', u"Freq MHz(F1)"};
    }
    // Any other target keeps the design state.
    if (!setup) return;
    Frame2.SetVisible(setup->passwordFrame);
    Combo3.SetEnabled(setup->lists);
    Combo2.SetEnabled(setup->lists);
    Text1.SetMaxLength(setup->frequencyMax);
    Text2.SetMaxLength(setup->callMax);
    Text3.SetEnabled(setup->codeEnabled);
    if (setup->codeEnabled) Text3.SetMaxLength(setup->codeMax);
    Text4.SetMaxLength(setup->remarksMax);
    Text4.SetImeMode(setup->remarksIme);
    Text5.SetMaxLength(setup->ownCallMax);
    Label7.SetCaption(std::u16string(setup->ownLocationLabel));
    if (setup->emptyOwnLocation) Text8.SetText(u"");
    Text8.SetEnabled(setup->ownLocationEnabled);
    Text8.SetMaxLength(setup->ownLocationMax);
    Text8.SetPasswordChar(setup->ownLocationMask);
    Label1.SetCaption(std::u16string(setup->frequencyLabel));
}

void QuilletForm::Form_KeyDown(int& keyCode, int shift) {
    switch (keyCode) {
    case platform::keys::kEscape:
        keyCode = 0;
        CloseNormally();
        return;
    case platform::keys::kInsert:
        keyCode = 0;
        ToggleInsertMode();
        return;
    case kDiagnosticsKey:
        if (shift != 0) break;
        keyCode = 0;
        c_.diagnostics.Open();
        return;
    default:
        break;
    }
    if (keyCode >= platform::keys::kF1 && keyCode <= platform::keys::kF1 + 3 && shift == 0) {
        platform::TextBox* fields[] = {&Text1, &Text2, &Text3, &Text4};
        fields[keyCode - platform::keys::kF1]->SetFocus();
        keyCode = 0;
        return;
    }
    if (shift == kCtrlAltOnly && keyCode == 'Z') {
        keyCode = 0;
        EmergencyExit();
        return;
    }
    if (shift != kAltOnly) return;
    switch (keyCode) {
    case 'P':
    case 'S':
        // Alt+S as the frame's caption offers it; no control has S as its
        // access key.
        keyCode = 0;
        CloseNormally();
        break;
    case 'W':
        // Also while the write button is disabled.
        if (AccessKeyTarget(keyCode) != &Command1) c_.posting.PostSpot();
        break;
    case 'D':
        if (Command3.Enabled()) c_.posting.DeleteSpot();
        break;
    case 'C':
        if (AccessKeyTarget(keyCode) != &Command2) Command2_Click();
        break;
    case 'R':
        // Also while the import button is disabled; the import itself does
        // nothing while the award-progress link is on.
        if (AccessKeyTarget(keyCode) != &Command4) c_.receiver.ImportFromLogbook();
        break;
    default:
        break;
    }
}

void QuilletForm::ToggleInsertMode() {
    SenderState& state = c_.state;
    state.insertMode = !state.insertMode;
    Label5.SetCaption(std::u16string(state.insertMode ? kInsertText : kOverwriteText));
}

void QuilletForm::CloseNormally() { Unload(); }

void QuilletForm::RemoveMessageHookAndCancel() {
    c_.windows.RemoveMessageHook(Shell().WindowOf(*this));
    c_.posting.CancelTransfer();
}

void QuilletForm::WritePlacement() {
    common::SettingsStore& settings = c_.settings;
    settings.WriteSetting(keys::kQUILLETPOS, std::u16string(keys::kQUILLETPOS) + u"Top", common::ToText(Top()));
    settings.WriteSetting(keys::kQUILLETPOS, std::u16string(keys::kQUILLETPOS) + u"Left", common::ToText(Left()));
}

void QuilletForm::Form_Unload() {
    SenderState& state = c_.state;
    common::SettingsStore& settings = c_.settings;
    RemoveMessageHookAndCancel();
    state.ownCall = common::UCase(common::Trim(Text5.Text()));
    state.ownLocation = common::Trim(Text8.Text());
    settings.WriteSetting(keys::kMyInfo, keys::kMyCall, state.ownCall);
    WritePlacement();
    // Target "1" holds the relay password there and "10" the posting key;
    // "2" emptied the field itself, so the stored location stays.
    const TargetMode& target = state.targetMode;
    if (!target.Is(u"1") && !target.Is(u"10") && !target.Is(u"2")) settings.WriteSetting(keys::kMyInfo, keys::kMyQTH, state.ownLocation);
    // The diagnostics window goes with the sender's.
    c_.diagnostics.Window().Unload();
}

// Leaves out the own call and location: what was typed has already been stored by the change
// handlers, though without the upper-casing of a normal close.
void QuilletForm::EmergencyExit() {
    RemoveMessageHookAndCancel();
    WritePlacement();
    Shell().EndProgram();
}

}  // namespace sender
