#pragma once

// Taking the operator's own frequency and mode from the radio, through the
// rig daemon: the button beside the logbook import (and its access key
// Alt+F) fills the frequency field in the form the target expects, as the
// logbook import does, and picks the mode list's item. It needs neither the
// logbook nor the award-progress link. Off, with the button hidden, unless
// the "Rigctld" section of the settings file turns it on.

#include <optional>
#include <string>
#include <variant>

#include "common/settings_store.h"
#include "peers/rig/rig_link.h"
#include "peers/rig/rig_settings.h"
#include "platform/tcp_stream.h"
#include "sender/sender_state.h"

namespace sender {

class QuilletForm;

inline constexpr std::u16string_view kRigImportCaption = u"リグから取り込み(&F)";
inline constexpr std::u16string_view kRigImportToolTip = u"リグ（rigctld）の周波数とモードを取り込みます";
// The button's back colour while its caption tells of a failure.
inline constexpr platform::Color kRigFailureBack = platform::RgbColor(0xFF, 0xC0, 0xC0);

// The button's caption after a failure, short enough for the button (its
// tip holds the whole status text): "接続できません(&F)", "応答なし(&F)",
// "RPRT -1(&F)".
std::u16string FailureCaption(const peers::rig::Failure& failure);

// The radio's frequency as the target's frequency field takes it: kHz as
// "#,##0.0" for targets "1", "2" and "6", MHz as "#.0000" for "3", "4" and
// "5"; nullopt for every other target, whose field stays as it is.
std::optional<std::u16string> FrequencyFieldText(const TargetMode& target, long long hz);

class RigImport {
public:
    RigImport(QuilletForm& form, SenderState& state, platform::TcpConnector& tcp, const common::SettingsStore& store);

    // Start-up: the settings, and the button shown when the radio is in use.
    void ReadSettings();
    // The button and Alt+F.
    void ImportFromRig();

    const peers::rig::RigSettings& Settings() const { return settings_; }
    peers::rig::RigLink& Link() { return link_; }

private:
    void Apply(const std::variant<peers::rig::Reading, peers::rig::Failure>& read);
    void ShowButton(std::u16string_view caption, platform::Color back, std::u16string_view toolTip);

    QuilletForm& form_;
    SenderState& state_;
    const common::SettingsStore& store_;
    peers::rig::RigSettings settings_;
    peers::rig::RigLink link_;
};

}  // namespace sender
