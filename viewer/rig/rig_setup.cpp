/*
 * Runs the radio settings dialog and its connection test. Form_Load copies the shared settings
 * into the controls, and only Command2_Click writes them back, so edits stay in the dialog until
 * OK. The test and OK both take the host and port from TypedEndpoint, which explains a refusal in
 * Label3. The test's answer arrives later in a callback, by which time the dialog may have been
 * closed or reopened.
 */
#include "viewer/rig/rig_setup.h"

#include "common/text.h"

namespace viewer {
namespace {

constexpr int kClientWidth = 5040;
constexpr int kClientHeight = 3480;
constexpr platform::Color kHintText = platform::RgbColor(0x60, 0x60, 0x60);
constexpr platform::Color kFailureText = platform::RgbColor(0xFF, 0x00, 0x00);
constexpr platform::Color kSuccessText = platform::RgbColor(0x00, 0x80, 0x00);

}  // namespace

std::u16string RigReadingText(const peers::rig::Reading& reading) {
    // The cast keeps the part below 1 kHz: 14074500 Hz shows as 14,074.500, where an integer
    // division would give 14,074.000.
    std::u16string text = u"接続OK  " + common::FormatNumber(static_cast<double>(reading.hz) / 1000, u"#,##0.000") + u" kHz";
    if (!reading.mode.empty()) text += u"  " + common::FromUtf8(reading.mode);
    return text;
}

RigSetup::RigSetup(platform::Shell& shell, peers::rig::RigLink& link, common::SettingsStore& store,
                   peers::rig::RigSettings& settings)
    : Form(shell, u"RigSetup"),
      Check1(*this, u"Check1", u"スポットの転送でリグを合わせる"),
      Label1(*this, u"Label1", u"ホスト"),
      Text1(*this, u"Text1"),
      Label2(*this, u"Label2", u"ポート"),
      Text2(*this, u"Text2"),
      Check2(*this, u"Check2", u"モードも合わせる"),
      Command1(*this, u"Command1", u"接続テスト(&T)"),
      Label3(*this, u"Label3"),
      Label4(*this, u"Label4", u"Alt+F : 選択中のスポットにリグを合わせる（転送なし）"),
      Command2(*this, u"Command2", u"OK"),
      Command3(*this, u"Command3", u"キャンセル"),
      link_(link),
      store_(store),
      settings_(settings) {
    SetCaption(u"リグ連携設定");
    SetBorderStyle(platform::FormBorder::FixedDialog);
    Move(0, 0, kClientWidth, kClientHeight);

    Check1.Move(240, 180, 4560, 300);
    Label1.Move(240, 640, 960, 240);
    Text1.Move(1260, 600, 2400, 300);
    Label2.Move(240, 1000, 960, 240);
    Text2.Move(1260, 960, 960, 300);
    Check2.Move(240, 1380, 4560, 300);
    Command1.Move(240, 1800, 1800, 360);
    Label3.Move(240, 2280, 4560, 240);
    Label4.Move(240, 2640, 4560, 240);
    Label4.SetForeColor(kHintText);
    Command2.Move(2340, 3000, 1200, 360);
    Command3.Move(3660, 3000, 1200, 360);
    for (platform::TextBox* box : {&Text1, &Text2}) box->SetImeMode(platform::ImeMode::Off);
    Text1.SetMaxLength(100);
    // Five characters are enough for the highest port, 65535, but also admit 99999, so PortOf
    // still has to judge the number.
    Text2.SetMaxLength(5);
    Text2.SetToolTipText(u"rigctld の -t で指定したポート（通常 4532）");
    Text1.SetToolTipText(u"rigctld の動いているパソコン（このパソコンなら 127.0.0.1）");

    onLoad = [this] { Form_Load(); };
    SetKeyPreview(true);
    onKeyDown = [this](int& keyCode, int) {
        if (keyCode != platform::keys::kEscape) return;
        keyCode = 0;
        Unload();
    };
    // The port takes digits only.
    Text2.onKeyPress = [](char16_t& keyAscii) {
        // Backspace has to pass, or a mistyped digit could not be erased with it.
        if ((keyAscii < u'0' || keyAscii > u'9') && keyAscii != u'\b') keyAscii = 0;
    };
    Command1.onClick = [this] { Command1_Click(); };
    Command2.onClick = [this] { Command2_Click(); };
    Command3.onClick = [this] { Unload(); };
}

void RigSetup::Open(platform::Form& owner) {
    // Must be read before Show, after which the dialog counts as loaded in either case.
    const bool fresh = !IsLoaded();
    Show(platform::ShowMode::Modeless, &owner);
    // Only a newly loaded dialog is sized and centred; one already open stays where the user put
    // it. Width() minus ScaleWidth() is the frame's share: with a frame of 90, the outer width
    // becomes 5130 and the client area keeps its 5040.
    if (fresh) {
        // The design is the client area; this shell's caption and frame come on top.
        Move(Left(), Top(), kClientWidth + Width() - ScaleWidth(), kClientHeight + Height() - ScaleHeight());
        // Centring follows the resize because the position depends on the final size.
        CenterOnOwner();
    }
}

void RigSetup::Form_Load() {
    Check1.SetValue(settings_.enabled ? 1 : 0);
    Text1.SetText(settings_.endpoint.host);
    Text2.SetText(common::ToText(settings_.endpoint.port));
    Check2.SetValue(settings_.setMode ? 1 : 0);
    Label3.SetCaption(u"");
    // A test still pending when the dialog was closed leaves the button disabled, since its answer
    // is then dropped, so each load enables it again.
    Command1.SetEnabled(true);
    ++testRun_;
}

std::optional<peers::rig::Endpoint> RigSetup::TypedEndpoint() {
    const std::u16string host = common::Trim(Text1.Text());
    const std::optional<int> port = peers::rig::PortOf(Text2.Text());
    // The host is judged first, so when both entries are bad only the host is named. An empty
    // problem also proves that port holds a value, which the dereference below needs.
    const std::u16string_view problem = host.empty() ? kRigNoHostText : !port ? kRigBadPortText : std::u16string_view();
    if (!problem.empty()) {
        Label3.SetForeColor(kFailureText);
        Label3.SetCaption(std::u16string(problem));
        return std::nullopt;
    }
    return peers::rig::Endpoint{host, *port};
}

void RigSetup::Command1_Click() {
    const std::optional<peers::rig::Endpoint> endpoint = TypedEndpoint();
    if (!endpoint) return;
    Label3.SetForeColor(platform::kSystemButtonText);
    Label3.SetCaption(std::u16string(kRigTestingText));
    // One test at a time; the button comes back with the answer.
    Command1.SetEnabled(false);
    const int run = ++testRun_;
    // The endpoint is copied into the callback, so a failure names the address that was tested
    // even if the boxes have been edited since.
    link_.Read(*endpoint, [this, run, where = *endpoint](const std::variant<peers::rig::Reading, peers::rig::Failure>& read) {
        // This check comes before any control is touched: a stale answer must not enable the
        // button or replace the text while a newer test runs.
        if (!IsLoaded() || run != testRun_) return;
        Command1.SetEnabled(true);
        if (const auto* reading = std::get_if<peers::rig::Reading>(&read)) {
            Label3.SetForeColor(kSuccessText);
            Label3.SetCaption(RigReadingText(*reading));
            return;
        }
        const auto& failure = std::get<peers::rig::Failure>(read);
        std::u16string text = peers::rig::FailureText(failure);
        // Only a failed connection has the host and port added.
        if (failure.kind == peers::rig::Failure::Kind::NoConnection) {
            text += u" (" + where.host + u":" + common::ToText(where.port) + u")";
        }
        Label3.SetForeColor(kFailureText);
        Label3.SetCaption(text);
    });
}

void RigSetup::Command2_Click() {
    const std::optional<peers::rig::Endpoint> endpoint = TypedEndpoint();
    if (!endpoint) return;
    // settings_ refers to the tuning's own object, so the next tune uses the new values without
    // reading the store again.
    settings_ = peers::rig::RigSettings{Check1.Value() == 1, *endpoint, Check2.Value() == 1};
    peers::rig::WriteRigSettings(store_, settings_);
    Unload();
}

}  // namespace viewer
