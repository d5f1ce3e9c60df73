#pragma once

#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/window_services.h"
#include "viewer/watch/watch_settings.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/watch.h"

namespace viewer {

inline constexpr std::u16string_view kWatchListWorkbook = u"待ち受けリスト作成.XLS";
inline constexpr std::u16string_view kWatchListWorkbookError = u"待ち受けリスト作成.XLSが開けませんでした";
inline constexpr std::u16string_view kCdCheckCaption = u"CDchk";
inline constexpr std::u16string_view kCdEmptyCaption = u"空！";

// The watch settings dialog: the single condition, list mode, how a hit is
// announced, the hit sound or CD track, and the way to the notification
// tool and the watch-list workbook. Choices take effect at once; the
// settings file is written as it closes; the condition is taken over only
// by "設定完了（閉)".
class MAILcfg : public platform::Form {
public:
    struct Collaborators {
        platform::Shell& shell;
        common::SettingsStore& settings;
        WatchSettings& alert;
        Watch& watch;
        SoundPlayer& sound;
        platform::Dialogs& dialogs;
        platform::Environment& environment;
        platform::WindowServices& windows;
        // The main window's status bar, whose fifth panel shows list mode.
        platform::StatusBar& statusBar;
        // "-L" or "-M" on the command line: list mode is offered.
        bool listOffered;
    };
    explicit MAILcfg(Collaborators collaborators);

    platform::Frame Frame1;
    platform::Label Label1;
    platform::TextBox Text1;
    platform::Label Label6;
    platform::Label Label2;
    platform::TextBox Text2;
    platform::Label Label5;
    platform::TextBox Text4;
    platform::CommandButton Command1;
    platform::Label Label3;
    platform::TextBox Text3;
    platform::Label Label4;
    platform::CheckBox Check9;
    platform::OptionButton Option1_0;
    platform::OptionButton Option1_2;
    platform::OptionButton Option1_1;
    platform::CheckBox Check10;
    platform::TextBox Text5;
    platform::Label Label8;
    platform::CheckBox Check11;

    platform::MenuItem MCend;
    platform::MenuItem OshiraseSet;
    platform::MenuItem CALLZelkMail;
    platform::MenuItem lineMail;
    platform::MenuItem CallSpecialSoud;
    platform::MenuItem TestSound;
    platform::MenuItem Line1;
    platform::MenuItem MachiEdit;

    // The option button Option1(index).
    platform::OptionButton& Option1(int index);
    // Opens the dialog modeless, centred on the main window.
    void Open(platform::Form& owner);

private:
    void Form_Load();
    void Form_Unload();
    void Option1_Click(int index);
    void Check9_Click();
    void Check10_Click();
    void Check11_Click();
    void Text5_Change();
    // Puts a track into Text5 and applies the track rule to it.
    void PutTrack(const std::u16string& track);
    // Counts the CD's tracks; false (CD use off) when there is no CD.
    bool CheckCd();
    // The check of a ticked Check10 and of Label8: with a CD, track 1.
    void CheckCdForTrack();
    void SetByCode(platform::CheckBox& box, int value);
    void MCend_Click();
    void CALLZelkMail_Click();
    void CallSpecialSoud_Click();
    void TestSound_Click();
    void MachiEdit_Click();
    std::u16string ProgramFile(std::u16string_view name);

    Collaborators c_;
    // The track count of the last CD check; empty before the first.
    std::u16string cdCount_;
    // Ticks the dialog sets itself are no user's choice.
    bool settingByCode_ = false;
};

// The keys a box takes: call and code take Backspace, Enter, "/", digits and
// letters (lower case raised); the track takes digits and Backspace; the
// others take every key. 0: the key is dropped.
enum class WatchBoxKeys { Any, CallOrCode, Track };
char16_t FilterWatchBoxKey(WatchBoxKeys rule, char16_t key);

}  // namespace viewer
