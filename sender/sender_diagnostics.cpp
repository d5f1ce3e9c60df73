/*
 * Gathers facts about the sender into a report of labelled values, turns it into one text, saves
 * that beside the program and shows it in a window. The free functions at the top turn raw values
 * into the Japanese wording, SenderSection collects that wording, and MakeReport sets the section
 * after those on the program and its peers. The facts are read through the references in c_ on
 * each call, so a report follows the state of that moment.
 */
#include "sender/sender_diagnostics.h"

#include "common/file_io.h"
#include "common/text.h"
#include "platform/system_facts.h"
#include "sender/posting/relay_protocol.h"
#include "sender/sender_state.h"
#include "sender/site_password.h"

namespace sender {

namespace {

using diagnostics::ReportSection;

// The match is on the exact text, so an empty target, "2" or "06" counts as one that sends
// nothing. The targets named here are the same as in PostingAddressOf; a new target has to go into
// both, or the report contradicts itself.
std::u16string TargetText(std::u16string_view target) {
    if (target == u"6") return u"6 (クラスタサイト)";
    if (target == u"1") return u"1 (中継サービス)";
    if (target == u"3" || target == u"4" || target == u"5" || target == u"10") return std::u16string(target) + u" (掲示板)";
    return std::u16string(target) + u" (送信しない)";
}

// Unreachable leaves the switch for the last line, which also answers for a value outside the
// enum. Without a default case, a compiler can warn when a new status is not handled here.
std::u16string StoreText(platform::CredentialStatus status) {
    switch (status) {
    case platform::CredentialStatus::Found: return u"使える (パスワードは保存済み)";
    case platform::CredentialStatus::NotStored: return u"使える (パスワードはまだ保存されていない)";
    case platform::CredentialStatus::Unreachable: break;
    }
    return u"使えない (入力したパスワードはこの実行中だけ使います)";
}

std::u16string RouteText(const platform::ProxyRoute& route) {
    switch (route.kind) {
    case platform::ProxyRoute::Kind::Direct: return u"なし (直接接続)";
    case platform::ProxyRoute::Kind::Named: return route.address;
    case platform::ProxyRoute::Kind::AutoDetect: return u"自動検出";
    case platform::ProxyRoute::Kind::AutoConfig: return u"自動構成スクリプト " + route.address;
    }
    // Reached just for a kind that no case above names.
    return std::u16string(diagnostics::kUnknown);
}

}  // namespace

std::u16string PostingAddressOf(std::u16string_view target, std::u16string_view baseAddress, std::u16string_view relayAddress) {
    if (target == u"6") return std::u16string(baseAddress) + u"/zelk.asp";
    if (target == u"1") return std::u16string(relayAddress);
    if (target == u"3" || target == u"4" || target == u"5" || target == u"10") return std::u16string(baseAddress);
    return {};
}

// The window is built from c_, so c_ must stay declared before window_ in the class.
SenderDiagnostics::SenderDiagnostics(Collaborators collaborators)
    : c_(collaborators),
      window_(std::make_unique<diagnostics::ReportWindow>(c_.facilities.shell, c_.facilities.clipboard,
                                                          std::u16string(kSenderReportTitle))) {
    // Over the sender's window, which stays on top of the others.
    window_->SetTopMost(true);
}

SenderDiagnostics::~SenderDiagnostics() = default;

ReportSection SenderDiagnostics::SenderSection() const {
    ReportSection section{u"Quillet", {}};
    const std::u16string& target = c_.state.targetMode.Text();
    section.Add(u"投稿先 (TargetMode)", TargetText(target));
    section.Add(u"コマンドラインのアドレス", diagnostics::SafeAddress(c_.state.baseAddress));
    const std::u16string relay = posting::RelayAddress(c_.deployment.relayService);
    const std::u16string posting = diagnostics::SafeAddress(PostingAddressOf(target, c_.state.baseAddress, relay));
    section.Add(u"投稿アドレス", posting.empty() ? std::u16string(u"(この投稿先は送信しません)") : posting);
    section.Add(u"Meron 連携 (コマンドライン)", std::u16string(c_.state.LinkOn() ? u"オン" : u"オフ"));
    // Only whether the store answers: the secret it gives back goes no further.
    section.Add(u"パスワードの保管場所", StoreText(c_.facilities.credentials.ReadCredential(kPasswordEntry).status));
    // Stays empty when the system gives no route for the address; AddMeasured takes the empty
    // value as it is. A target that sends nothing skips the lookup and says so instead.
    std::optional<std::u16string> proxy;
    if (!posting.empty()) {
        if (const auto route = c_.facilities.facts.ProxyFor(posting)) proxy = RouteText(*route);
    } else {
        proxy = u"(送信しない)";
    }
    section.AddMeasured(u"プロキシ", proxy);
    return section;
}

diagnostics::Report SenderDiagnostics::MakeReport() const {
    diagnostics::Report report{std::u16string(kSenderReportTitle), {}};
    report.sections.push_back(diagnostics::ProgramSection(c_.facilities, u"Quillet", c_.version));
    report.sections.push_back(diagnostics::PeersSection(c_.facilities));
    report.sections.push_back(SenderSection());
    return report;
}

// The text is made once, so the saved file and the window hold the same report. A failed save does
// not stop the showing: the result goes into the note beside the text.
void SenderDiagnostics::Open() {
    const std::u16string text = diagnostics::ReportText(MakeReport(), c_.facilities.shell.WallClock());
    const std::u16string folder = c_.facilities.environment.ProgramFolder();
    const bool saved = diagnostics::SaveReport(folder, kSenderReportFile, text);
    window_->ShowReport(text, diagnostics::SavedNote(common::JoinFolderAndName(folder, kSenderReportFile), saved), c_.window);
}

}  // namespace sender
