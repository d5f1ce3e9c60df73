#include "sender/rig_import.h"

#include "common/text.h"
#include "peers/rig/rig_modes.h"
#include "sender/quillet_form.h"

namespace sender {

std::u16string FailureCaption(const peers::rig::Failure& failure) {
    switch (failure.kind) {
    case peers::rig::Failure::Kind::NoConnection: return u"接続できません(&F)";
    case peers::rig::Failure::Kind::NoAnswer: return u"応答なし(&F)";
    case peers::rig::Failure::Kind::Refused: return u"RPRT " + common::ToText(failure.code) + u"(&F)";
    }
    return std::u16string(kRigImportCaption);
}

std::optional<std::u16string> FrequencyFieldText(const TargetMode& target, long long hz) {
    if (target.TakesKilohertz()) return common::FormatNumber(static_cast<double>(hz) / 1000, u"#,##0.0");
    if (target.TakesMegahertzText()) return common::FormatNumber(static_cast<double>(hz) / 1000000, u"#.0000");
    return std::nullopt;
}

RigImport::RigImport(QuilletForm& form, SenderState& state, platform::TcpConnector& tcp, const common::SettingsStore& store)
    : form_(form), state_(state), store_(store), link_(tcp, form.Timer2) {
    form_.Command5.onClick = [this] { ImportFromRig(); };
}

void RigImport::ReadSettings() {
    settings_ = peers::rig::ReadRigSettings(store_);
    form_.Command5.SetVisible(settings_.enabled);
}

void RigImport::ImportFromRig() {
    if (!settings_.enabled) return;
    ShowButton(kRigImportCaption, platform::kSystemButtonFace, kRigImportToolTip);
    link_.Read(settings_.endpoint, [this](const std::variant<peers::rig::Reading, peers::rig::Failure>& read) { Apply(read); });
}

void RigImport::Apply(const std::variant<peers::rig::Reading, peers::rig::Failure>& read) {
    if (const auto* failure = std::get_if<peers::rig::Failure>(&read)) {
        // Said on the button itself, the whole text in its tip: no box to
        // click away, the fields stay, and Alt+F still tries again.
        ShowButton(FailureCaption(*failure), kRigFailureBack, peers::rig::FailureText(*failure));
        return;
    }
    const auto& reading = std::get<peers::rig::Reading>(read);
    ShowButton(kRigImportCaption, platform::kSystemButtonFace, kRigImportToolTip);
    if (const std::optional<std::u16string> text = FrequencyFieldText(state_.targetMode, reading.hz)) form_.Text1.SetText(*text);
    if (settings_.setMode) {
        // The item that names the radio's mode; none for the data modes.
        const std::u16string mode = peers::rig::ClusterModeOf(reading.mode);
        int item = 0;
        for (int i = 1; !mode.empty() && i < form_.Combo3.ListCount() && item == 0; ++i) {
            if (form_.Combo3.List(i) == mode) item = i;
        }
        form_.Combo3.SetListIndex(item);
    }
    form_.Text1.SetSelStart(common::Trim(form_.Text1.Text()).size());
    form_.Text1.SetFocus();
}

void RigImport::ShowButton(std::u16string_view caption, platform::Color back, std::u16string_view toolTip) {
    form_.Command5.SetCaption(std::u16string(caption));
    form_.Command5.SetBackColor(back);
    form_.Command5.SetToolTipText(std::u16string(toolTip));
}

}  // namespace sender
