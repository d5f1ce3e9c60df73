#pragma once

#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "peers/rig/rig_link.h"
#include "peers/rig/rig_settings.h"
#include "platform/forms.h"

namespace viewer {

// The texts of the dialog that are not captions.
inline constexpr std::u16string_view kRigTestingText = u"接続中…";
inline constexpr std::u16string_view kRigBadPortText = u"ポート番号は 1～65535 です";
inline constexpr std::u16string_view kRigNoHostText = u"ホストを入れてください";

// The radio's current frequency and mode as the connection test shows them:
// "接続OK  7,025.000 kHz  CW".
std::u16string RigReadingText(const peers::rig::Reading& reading);

// The rig settings dialog (not modal): whether transfers tune the radio, the
// rig daemon's host and port, the mode switch, and a connection test that
// shows the radio's frequency or why it could not be read. OK stores the
// settings and puts them to use; Esc or キャンセル closes without a change.
class RigSetup : public platform::Form {
public:
    // `settings` are the tuning's own, which OK replaces.
    RigSetup(platform::Shell& shell, peers::rig::RigLink& link, common::SettingsStore& store,
             peers::rig::RigSettings& settings);

    platform::CheckBox Check1;  // tune on transfer
    platform::Label Label1;
    platform::TextBox Text1;  // host
    platform::Label Label2;
    platform::TextBox Text2;  // port
    platform::CheckBox Check2;  // the mode as well
    platform::CommandButton Command1;  // connection test
    platform::Label Label3;            // the test's result
    platform::Label Label4;            // the key that tunes without a transfer
    platform::CommandButton Command2;  // OK
    platform::CommandButton Command3;  // キャンセル

    // Opens the dialog over `owner` with the stored settings; an open dialog
    // comes to the front as it is.
    void Open(platform::Form& owner);

    void Command1_Click();
    void Command2_Click();

private:
    void Form_Load();
    // The host and port typed in; nullopt, with the reason in Label3, when
    // they name no daemon.
    std::optional<peers::rig::Endpoint> TypedEndpoint();

    peers::rig::RigLink& link_;
    common::SettingsStore& store_;
    peers::rig::RigSettings& settings_;
    // Each load and each test counts up, so the answer of an earlier test
    // never lands in a later one.
    int testRun_ = 0;
};

}  // namespace viewer
