/*
 * Builds the hit window and ties its life to the hit sound. ShowHits loads it when needed,
 * Form_Load places it and starts the replay timer, and each tick asks the shared SoundPlayer
 * whether the file has ended. Closing it by key or label leads to Form_Unload, which silences file
 * and CD and stores the position that the next load reads.
 */
#include "viewer/watch/tolp_msg.h"

#include "common/text.h"
#include "viewer/settings_keys.h"

namespace viewer {

using namespace keys;

namespace {

// A stored coordinate on the screen, else 0.
int OnScreen(const std::optional<std::u16string>& stored, int limit) {
    if (!stored) return 0;
    const std::optional<long long> value = common::ToInteger(*stored);
    // The limit itself is already off the screen: with a limit of 15360, 15359 is kept, while
    // 15360, -15 and text that is no integer give 0.
    if (!value || *value < 0 || *value >= limit) return 0;
    return static_cast<int>(*value);
}

}  // namespace

HitWindowPosition HitWindowPlacement(const std::optional<std::u16string>& storedTop,
                                     const std::optional<std::u16string>& storedLeft, int screenWidth,
                                     int screenHeight) {
    // Without a stored top the left is ignored as well, even if one is stored.
    if (!storedTop) return {};
    return {OnScreen(storedLeft, screenWidth), OnScreen(storedTop, screenHeight)};
}

TolpMSG::TolpMSG(platform::Shell& shell, common::SettingsStore& settings, const WatchSettings& alert,
                 SoundPlayer& sound)
    : Form(shell, u"TolpMSG"),
      Label1(*this, u"Label1", std::u16string(kHitWindowPrompt)),
      Text1(*this, u"Text1"),
      Timer1(*this, u"Timer1"),
      settings_(settings),
      alert_(alert),
      sound_(sound) {
    // Fixed, without minimise and maximise buttons.
    SetBorderStyle(platform::FormBorder::FixedDialog);
    Move(0, 0, 4110, 1485);
    SetKeyPreview(true);
    Label1.Move(0, 0, 4095, 375);
    Label1.SetAlignment(platform::TextAlignment::Center);
    Label1.SetSingleBorder(true);
    Label1.SetForeColor(platform::RgbColor(0xFF, 0x00, 0x00));
    Label1.SetBackColor(platform::RgbColor(0xFF, 0xFF, 0x80));
    Label1.SetFont({u"ＭＳ Ｐゴシック", 14.25, true});
    Text1.Move(0, 375, 4095, 1095);
    Text1.SetMultiLine(true);
    Text1.SetForeColor(platform::RgbColor(0x00, 0x00, 0xFF));
    Text1.SetBackColor(platform::RgbColor(0xE0, 0xE0, 0xE0));
    Text1.SetFont({u"ＭＳ ゴシック", 12, false});

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    // Enter or Esc in the window or its text box closes it.
    onKeyDown = [this](int& keyCode, int) {
        if (keyCode == platform::keys::kReturn || keyCode == platform::keys::kEscape) {
            keyCode = 0;
            Unload();
        }
    };
    Label1.onMouseUp = [this](int, int, int, int) { Unload(); };
    Timer1.onTimer = [this] { Timer1_Timer(); };
}

void TolpMSG::ShowHits(const std::u16string& hitText, const std::u16string& hitTitle) {
    openForAlert_ = true;
    // A window that is already open is not loaded again, so it stays where the user moved it and
    // only its text and caption change.
    if (!IsLoaded()) Load();
    Text1.SetText(hitText);
    SetCaption(hitTitle);
    Show(platform::ShowMode::Modeless);
}

void TolpMSG::Form_Load() {
    const platform::ScreenInfo screen = Shell().Screen();
    const HitWindowPosition at = HitWindowPlacement(settings_.ReadStored(kWWWPOS, kMsgPOSTop),
                                                    settings_.ReadStored(kWWWPOS, kMsgPOSLeft), screen.width,
                                                    screen.height);
    Move(at.left, at.top, Width(), Height());
    SetTopMost(true);
    // A CD track is never replayed.
    Timer1.SetInterval(alert_.cdSound ? 0 : kHitReplayMs);
}

void TolpMSG::Timer1_Timer() {
    // Anything but "STOPPED" waits for the next tick, including the empty answer of a failed
    // query. A 12 second sound is found ended at the 15 second tick, about 3 seconds after its
    // end.
    if (sound_.FileMode() != u"STOPPED") return;
    sound_.CloseFile();
    // With soundLoop at 1 the file has just been closed and is not started again. The settings are
    // read at each tick, so a changed sound file is used from the next replay on.
    if (alert_.soundLoop != 1) sound_.PlayFile(alert_.hitSoundFile);
}

void TolpMSG::Form_Unload() {
    SetTopMost(false);
    // The timer stops before the sound is closed, so that no tick can start it again.
    Timer1.SetInterval(0);
    sound_.CloseFile();
    sound_.StopCd();
    openForAlert_ = false;
    settings_.WriteSetting(kWWWPOS, kMsgPOSTop, common::ToText(Top()));
    settings_.WriteSetting(kWWWPOS, kMsgPOSLeft, common::ToText(Left()));
}

}  // namespace viewer
