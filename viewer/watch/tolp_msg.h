#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "platform/forms.h"
#include "viewer/watch/watch_settings.h"
#include "viewer/watch/sound_player.h"

namespace viewer {

inline constexpr std::u16string_view kHitWindowPrompt = u"Esc でｻｳﾝﾄﾞｽﾄｯﾌﾟします";
// The hit window replays the hit sound within this time after it ended.
inline constexpr int kHitReplayMs = 5000;

// The hit window: the hits of a "Sound" alert, always on top, replaying the
// hit sound until Enter, Esc or a click on its label closes it. It has no
// owner, so it stays when the main window closes by its close box.
class TolpMSG : public platform::Form {
public:
    TolpMSG(platform::Shell& shell, common::SettingsStore& settings, const WatchSettings& alert,
            SoundPlayer& sound);

    platform::Label Label1;
    platform::TextBox Text1;
    platform::Timer Timer1;

    // Shows the hits (replacing those shown) and sets the open mark.
    void ShowHits(const std::u16string& hitText, const std::u16string& hitTitle);
    // Set from an alert until the window closes; the update sound waits.
    bool OpenForAlert() const { return openForAlert_; }

private:
    void Form_Load();
    void Form_Unload();
    void Timer1_Timer();

    common::SettingsStore& settings_;
    const WatchSettings& alert_;
    SoundPlayer& sound_;
    bool openForAlert_ = false;
};

// Where the hit window opens: the stored top and left (twips) when they lie
// on the screen, 0 otherwise; the corner when no top is stored.
struct HitWindowPosition {
    int left = 0;
    int top = 0;
    bool operator==(const HitWindowPosition&) const = default;
};
HitWindowPosition HitWindowPlacement(const std::optional<std::u16string>& storedTop,
                                     const std::optional<std::u16string>& storedLeft, int screenWidth,
                                     int screenHeight);

}  // namespace viewer
