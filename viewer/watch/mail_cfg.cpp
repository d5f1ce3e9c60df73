/*
 * Fills the watch dialog from the live WatchSettings, the watch's single condition and the
 * settings store, and turns clicks back into changes of those shared objects. The constructor
 * places the controls and wires their handlers; loading then silences the shared player, ticks the
 * boxes through SetByCode and checks the CD before a track is entered, because the track rule
 * compares with the counted tracks. The typed condition stays in its boxes until MCend_Click reads
 * them. Unloading silences the player again and saves a copy of the alert settings.
 */
#include "viewer/watch/mail_cfg.h"

#include <filesystem>
#include <system_error>

#include "common/file_io.h"
#include "common/text.h"
#include "viewer/settings_keys.h"
#include "viewer/watch/mail_alert.h"
#include "viewer/watch/sound_file_dialog.h"
#include "viewer/tell_user.h"

namespace viewer {

using namespace keys;

namespace {

constexpr platform::Color kBlue = platform::RgbColor(0x00, 0x00, 0xFF);
constexpr platform::Color kRed = platform::RgbColor(0xFF, 0x00, 0x00);
// Counted from 1, so this is the fifth panel.
constexpr int kListModePanel = 5;
constexpr int kClientWidth = 5160;
// Frame1 fixes this height: its top 120 plus its own height 3975 give 4095, so a change to one
// needs the other.
constexpr int kClientHeight = 4095;

const platform::Font kGothic12{u"ＭＳ ゴシック", 12, false};
const platform::Font kPGothic12{u"ＭＳ Ｐゴシック", 12, false};

// True when the folder holds the file, its name compared without regard to case.
bool FolderHolds(std::u16string_view folder, std::u16string_view name) {
    std::error_code error;
    const std::u16string wanted = common::UCase(name);
    // With the error code, a folder that cannot be opened gives an empty range, and so the answer
    // false, instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(common::PathFromText(folder), error)) {
        // Both names are raised, so ravazivu.exe matches Ravazivu.EXE even where the file system
        // tells case apart.
        if (common::UCase(entry.path().filename().u16string()) == wanted) return true;
    }
    return false;
}

void Place(platform::Control& control, platform::Frame& frame, int left, int top, int width, int height,
           platform::Color fore = kBlue) {
    control.SetContainer(&frame);
    control.Move(left, top, width, height);
    control.SetForeColor(fore);
}

}  // namespace

char16_t FilterWatchBoxKey(WatchBoxKeys rule, char16_t key) {
    const bool digit = key >= u'0' && key <= u'9';
    switch (rule) {
    case WatchBoxKeys::Any:
        return key;
    case WatchBoxKeys::Track:
        // Enter is dropped here, unlike in the call and code boxes.
        return digit || key == u'\b' ? key : 0;
    case WatchBoxKeys::CallOrCode:
        // 'k' lies 10 after 'a', so it becomes 'A' + 10, which is 'K'.
        if (key >= u'a' && key <= u'z') return static_cast<char16_t>(key - u'a' + u'A');
        if (digit || (key >= u'A' && key <= u'Z') || key == u'\b' || key == u'\r' || key == u'/') return key;
        return 0;
    }
    // Reached only by a value outside the three enumerators; the key is dropped then.
    return 0;
}

// The base takes its shell from the parameter because c_ is initialised last, after the controls.
// The handlers wired in the body capture this, so the form must stay at one address for as long as
// they can run.
MAILcfg::MAILcfg(Collaborators collaborators)
    : Form(collaborators.shell, u"MAILcfg"),
      Frame1(*this, u"Frame1", u"待ち受け情報の設定"),
      Label1(*this, u"Label1", u"周波数帯"),
      Text1(*this, u"Text1"),
      Label6(*this, u"Label6", u"MHz"),
      Label2(*this, u"Label2", u"ＣＡＬＬ"),
      Text2(*this, u"Text2"),
      Label5(*this, u"Label5", u"Ｃｏｄｅ"),
      Text4(*this, u"Text4"),
      Command1(*this, u"Command1", u"待ち設定初期化"),
      Label3(*this, u"Label3", u"ＱＴＨ"),
      Text3(*this, u"Text3"),
      Label4(*this, u"Label4", u"各項目はAND条件でクラスタ情報と照合します。全項目空白は無効。"),
      Check9(*this, u"Check9", u"監視は待ち受けリストによる(上記は無効)"),
      Option1_0(*this, u"Option1", u"メールによるお知らせ", 0),
      Option1_2(*this, u"Option1", u"Off", 2),
      Option1_1(*this, u"Option1", u"サウンドによるお知らせ", 1),
      Check10(*this, u"Check10", u"音楽ＣＤを使用する　　トラック番号→"),
      Text5(*this, u"Text5"),
      Label8(*this, u"Label8", std::u16string(kCdCheckCaption)),
      Check11(*this, u"Check11", u"サウンドは繰り返さない"),
      MCend(*this, u"MCend", u"設定完了（閉)"),
      OshiraseSet(*this, u"OshiraseSet", u"お知らせツールの設定"),
      CALLZelkMail(*this, u"CALLZelkMail", u"メール設定", &OshiraseSet),
      lineMail(*this, u"lineMail", u"-", &OshiraseSet),
      CallSpecialSoud(*this, u"CallSpecialSoud", u"サウンドファイルの設定", &OshiraseSet),
      TestSound(*this, u"TestSound", u"設定サウンドの試聴", &OshiraseSet),
      Line1(*this, u"Line1", u"-", &OshiraseSet),
      MachiEdit(*this, u"MachiEdit", u"待ち受けリストの編集", &OshiraseSet),
      c_(collaborators) {
    SetCaption(u"待ち受け設定");
    Move(0, 0, kClientWidth, kClientHeight);
    SetBackColor(platform::RgbColor(0xE0, 0xE0, 0xE0));
    SetBorderStyle(platform::FormBorder::FixedSingle);
    // Lets the form's own onKeyDown see Esc while a text box has the focus.
    SetKeyPreview(true);

    Frame1.Move(0, 120, 5175, 3975);
    Frame1.SetForeColor(kRed);
    Place(Label1, Frame1, 360, 400, 975, 255);
    Label1.SetAlignment(platform::TextAlignment::Right);
    Label1.SetFont(kGothic12);
    Place(Text1, Frame1, 1440, 360, 735, 375);
    Text1.SetAlignment(platform::TextAlignment::Center);
    Text1.SetMaxLength(4);
    Place(Label6, Frame1, 2180, 440, 495, 375);
    Label6.SetFont({u"ＭＳ ゴシック", 15.75, true});
    Place(Label2, Frame1, 360, 880, 975, 255);
    Label2.SetAlignment(platform::TextAlignment::Center);
    Place(Text2, Frame1, 1440, 840, 1455, 375);
    Text2.SetAlignment(platform::TextAlignment::Center);
    Text2.SetMaxLength(10);
    Place(Label5, Frame1, 360, 1400, 975, 255);
    Label5.SetAlignment(platform::TextAlignment::Center);
    Place(Text4, Frame1, 1440, 1320, 1455, 375);
    Text4.SetAlignment(platform::TextAlignment::Center);
    Text4.SetMaxLength(10);
    Place(Command1, Frame1, 3240, 1320, 1575, 375);
    Command1.SetBackColor(platform::RgbColor(0xFF, 0xFF, 0xC0));
    Command1.SetGraphical(true);
    Place(Label3, Frame1, 480, 1880, 855, 255);
    Label3.SetAlignment(platform::TextAlignment::Right);
    Place(Text3, Frame1, 1440, 1800, 3255, 375);
    Place(Label4, Frame1, 3000, 240, 2055, 1095, kRed);
    Label4.SetFont({u"ＭＳ ゴシック", 11.25, false});
    Place(Check9, Frame1, 360, 2280, 4695, 375);
    Check9.SetVisible(false);
    Place(Option1_0, Frame1, 600, 2760, 2655, 255);
    Option1_0.SetFont(kPGothic12);
    Place(Option1_2, Frame1, 3600, 2940, 855, 315, kRed);
    Option1_2.SetFont({u"ＭＳ Ｐゴシック", 15.75, true});
    Place(Option1_1, Frame1, 600, 3120, 2775, 255);
    Option1_1.SetFont(kPGothic12);
    Place(Check10, Frame1, 840, 3360, 3135, 255);
    Place(Text5, Frame1, 3960, 3360, 375, 270, kRed);
    Text5.SetAlignment(platform::TextAlignment::Center);
    Text5.SetMaxLength(2);
    Text5.SetFont({u"ＭＳ Ｐゴシック", 9, true});
    Place(Label8, Frame1, 4320, 3360, 735, 305);
    Label8.SetAlignment(platform::TextAlignment::Center);
    Label8.SetSingleBorder(true);
    Place(Check11, Frame1, 840, 3600, 3135, 255);
    for (platform::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) box->SetFont(kGothic12);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    // Esc stops a test sound; the dialog stays open.
    onKeyDown = [this](int& keyCode, int) {
        if (keyCode != platform::keys::kEscape) return;
        c_.sound.CloseFile();
        c_.sound.StopCd();
    };
    const auto keys = [this](platform::TextBox& box, WatchBoxKeys rule) {
        box.onKeyPress = [&box, rule](char16_t& key) {
            key = FilterWatchBoxKey(rule, key);
            // A typed key replaces everything right of the caret.
            if (key != 0) box.SetSelLength(box.Text().size() - box.SelStart());
        };
    };
    keys(Text1, WatchBoxKeys::Any);
    keys(Text2, WatchBoxKeys::CallOrCode);
    keys(Text3, WatchBoxKeys::Any);
    keys(Text4, WatchBoxKeys::CallOrCode);
    keys(Text5, WatchBoxKeys::Track);
    Text5.onChange = [this] { Text5_Change(); };
    // Each handler holds its own copy of i, the index that Option1_Click maps to an alert mode.
    for (int i = 0; i < 3; ++i) Option1(i).onClick = [this, i] { Option1_Click(i); };
    Check9.onClick = [this] { Check9_Click(); };
    Check10.onClick = [this] { Check10_Click(); };
    Check11.onClick = [this] { Check11_Click(); };
    Label8.onClick = [this] { CheckCdForTrack(); };
    // Empties only the boxes; the condition in use stays until MCend_Click takes them over.
    Command1.onClick = [this] {
        for (platform::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) box->SetText(u"");
        Text1.SetFocus();
    };
    MCend.onClick = [this] { MCend_Click(); };
    CALLZelkMail.onClick = [this] { CALLZelkMail_Click(); };
    CallSpecialSoud.onClick = [this] { CallSpecialSoud_Click(); };
    TestSound.onClick = [this] { TestSound_Click(); };
    MachiEdit.onClick = [this] { MachiEdit_Click(); };
}

// An index other than 0 and 1 gives the Off button, the same split that Option1_Click makes.
platform::OptionButton& MAILcfg::Option1(int index) {
    switch (index) {
    case 0: return Option1_0;
    case 1: return Option1_1;
    default: return Option1_2;
    }
}

void MAILcfg::Open(platform::Form& owner) {
    // Asked before Show, which loads the form. A dialog that is already open keeps its size and
    // place.
    const bool fresh = !IsLoaded();
    Show(platform::ShowMode::Modeless, &owner);
    // Width() - ScaleWidth() is what the borders take. If an outer width of 5160 leaves 5070
    // inside, the new width is 5160 + 90 = 5250 and the inside becomes 5160. The height works the
    // same way.
    if (fresh) {
        // The design is the client area, the frame filling it to its last
        // row; the caption and menu bar of this shell come on top.
        Move(Left(), Top(), kClientWidth + Width() - ScaleWidth(), kClientHeight + Height() - ScaleHeight());
        // Centring follows the resize because it depends on the final size.
        CenterOnOwner();
    }
}

std::u16string MAILcfg::ProgramFile(std::u16string_view name) {
    return common::JoinFolderAndName(c_.environment.ProgramFolder(), name);
}

// Setting a value can run the box's click handler; the flag makes the three check box handlers
// return early. Without it, loading with CD sound on would switch the alert mode to Sound, put
// track 1 in and move the focus.
void MAILcfg::SetByCode(platform::CheckBox& box, int value) {
    settingByCode_ = true;
    box.SetValue(value);
    settingByCode_ = false;
}

void MAILcfg::Form_Load() {
    c_.sound.CloseFile();
    c_.sound.StopCd();
    Label8.SetForeColor(kRed);
    Label8.SetCaption(std::u16string(kCdCheckCaption));

    const bool toolThere = FolderHolds(c_.environment.ProgramFolder(), kNotificationTool);
    CALLZelkMail.SetEnabled(toolThere);
    Option1_0.SetEnabled(toolThere);

    Check9.SetVisible(c_.listOffered);
    MachiEdit.SetVisible(c_.listOffered);
    Line1.SetVisible(c_.listOffered);
    // When list mode is not offered the box is unticked while the live listChk keeps its value; an
    // unguarded click would write 0 over it.
    SetByCode(Check9, c_.listOffered && c_.alert.listChk == 1 ? 1 : 0);

    // These need no guard: a click raised here gives alertMode the value it already has.
    switch (c_.alert.alertMode) {
    case AlertMode::Mail: Option1_0.SetValue(true); break;
    case AlertMode::Sound: Option1_1.SetValue(true); break;
    case AlertMode::Off: Option1_2.SetValue(true); break;
    }
    SetByCode(Check10, c_.alert.cdSound ? 1 : 0);
    SetByCode(Check11, c_.alert.soundLoop == 1 ? 1 : 0);

    const WatchCondition& single = c_.watch.SingleCondition();
    Text1.SetText(single.band);
    Text2.SetText(single.call);
    Text4.SetText(single.code);
    Text3.SetText(single.qth);

    // CheckCd is called directly, since CheckCdForTrack would put track 1 in place of the stored
    // one.
    if (c_.alert.cdSound) {
        CheckCd();
    } else {
        Label8.SetForeColor(kRed);
        Label8.SetCaption(std::u16string(kCdEmptyCaption));
    }
    // Must follow the CD check, whose count limits the track. A missing entry and an empty one
    // both give track 1.
    std::u16string track = c_.settings.ReadStored(kWAVPOS, kCDTrack).value_or(u"1");
    PutTrack(track.empty() ? u"1" : track);
}

// Example: the box still shows 9 and the disc now has 8 tracks. Setting 9 again would raise
// nothing, so the rule is called directly and turns the 9 into 1.
void MAILcfg::PutTrack(const std::u16string& track) {
    // The box keeps its text while the dialog is closed, and setting the
    // same text raises no Change: the rule must still meet the new count.
    if (Text5.Text() == track) {
        Text5_Change();
    } else {
        Text5.SetText(track);
    }
}

// A newly checked disc starts at track 1; without a disc the track is left alone.
void MAILcfg::CheckCdForTrack() {
    if (CheckCd()) PutTrack(u"1");
}

bool MAILcfg::CheckCd() {
    cdCount_ = c_.sound.CdTrackCount();
    if (cdCount_ != kNoCd) {
        Label8.SetForeColor(kBlue);
        Label8.SetCaption(u"Max" + cdCount_);
        return true;
    }
    // CdTrackCount has already told the user. The off state is also what Form_Unload saves, and it
    // makes TestSound_Click play the file instead.
    c_.alert.cdSound = false;
    SetByCode(Check10, 0);
    Label8.SetForeColor(kRed);
    Label8.SetCaption(std::u16string(kCdEmptyCaption));
    return false;
}

// SetText in here can raise Change again, and the nested call ends because setting the same 1 once
// more raises nothing. With a count of 12, a typed 15 becomes 1; the nested run stores 1 and the
// outer one stores it again.
void MAILcfg::Text5_Change() {
    const std::optional<long long> track = common::ToInteger(Text5.Text());
    const std::optional<long long> count = common::ToInteger(cdCount_);
    // After a failed check cdCount_ holds kNoCd, which is no number, so the track falls back to 1.
    if (!track || !count) {
        Text5.SetText(u"1");
        c_.alert.cdTrack = u"1";
        return;
    }
    if (*track > *count) Text5.SetText(u"1");
    c_.alert.cdTrack = Text5.Text();
}

void MAILcfg::Option1_Click(int index) {
    c_.alert.alertMode = index == 0 ? AlertMode::Mail : index == 1 ? AlertMode::Sound : AlertMode::Off;
}

void MAILcfg::Check9_Click() {
    if (settingByCode_) return;
    c_.alert.listChk = Check9.Value() == 1 ? 1 : 0;
    c_.statusBar.SetPanelVisible(kListModePanel, c_.alert.listChk == 1);
}

void MAILcfg::Check10_Click() {
    if (settingByCode_) return;
    if (Check10.Value() == 1) {
        // Must be set before the check, because CheckCd takes it back when there is no CD. The
        // Sound mode chosen next stays on even then.
        c_.alert.cdSound = true;
        Option1_1.SetValue(true);
        CheckCdForTrack();
    } else {
        c_.alert.cdSound = false;
        Label8.SetCaption(u"");
    }
    Text5.SetFocus();
}

void MAILcfg::Check11_Click() {
    if (settingByCode_) return;
    c_.alert.soundLoop = Check11.Value() == 1 ? 1 : 0;
}

// The arguments run band, call, code, QTH, so Text4 comes before Text3. Unload then leads to
// Form_Unload, which saves the alert settings.
void MAILcfg::MCend_Click() {
    // Only this menu takes the typed condition over.
    c_.watch.SingleCondition() = ConditionFromDialog(Text1.Text(), Text2.Text(), Text4.Text(), Text3.Text());
    Unload();
}

void MAILcfg::Form_Unload() {
    c_.sound.CloseFile();
    c_.sound.StopCd();
    // Working on a copy lets the box's state be stored without changing the list mode of the
    // running watch.
    WatchSettings stored = c_.alert;
    // A hidden list box is unticked: list mode then ends at the next start.
    stored.listChk = Check9.Value() == 1 ? 1 : 0;
    stored.Save(c_.settings);
}

void MAILcfg::CALLZelkMail_Click() {
    // When the start reports failure, a window with the tool's title is brought forward instead,
    // which serves a tool that is already running.
    if (!c_.environment.StartProgram(ProgramFile(kNotificationTool), u"", platform::ProgramWindow::NormalFocus)) {
        c_.windows.BringToFront(kNotificationToolTitle);
    }
}

void MAILcfg::CallSpecialSoud_Click() {
    c_.sound.CloseFile();
    c_.sound.StopCd();
    // The preset comes from the store, not from the live settings. The answer goes to both at
    // once, so a chosen file does not wait for the dialog to close.
    const std::u16string current = c_.settings.ReadStored(kWAVPOS, kSpecialSound).value_or(u"");
    const std::u16string chosen =
        ChooseSoundFile(c_.dialogs, SoundFileRequest(current, c_.environment.ProgramFolder(), true, this));
    c_.alert.hitSoundFile = chosen;
    c_.settings.WriteSetting(kWAVPOS, kSpecialSound, chosen);
}

void MAILcfg::TestSound_Click() {
    // CD sound takes precedence over the chosen file, so a new file is heard here only with
    // Check10 unticked.
    if (c_.alert.cdSound) {
        c_.alert.cdTrack = Text5.Text().empty() ? std::u16string(u"1") : Text5.Text();
        c_.sound.StopCd();
        c_.sound.PlayCdTrack(c_.alert.cdTrack);
        return;
    }
    c_.sound.CloseFile();
    c_.sound.PlayFile(c_.alert.hitSoundFile);
}

void MAILcfg::MachiEdit_Click() {
    if (c_.environment.OpenDocument(ProgramFile(kWatchListWorkbook), c_.shell.WindowOf(*this), c_.environment.ProgramFolder())) {
        return;
    }
    TellUser(c_.dialogs, kWatchListWorkbookError, this);
}

}  // namespace viewer
