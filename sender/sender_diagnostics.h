#pragma once

// The sender's diagnostics report (F12 in its window, which has no menu
// bar): the report every program gives (peers/diagnostics), then the
// sender's own facts — its target, where it posts, whether the credential
// store answers (never the password or any part of it) and the proxy.
// Shown in its window and saved as Quillet診断.txt beside the program.

#include <memory>
#include <string>
#include <string_view>

#include "common/deployment.h"
#include "peers/diagnostics/report.h"
#include "peers/diagnostics/report_window.h"
#include "platform/platform.h"

namespace sender {

struct SenderState;

inline constexpr std::u16string_view kSenderReportFile = u"Quillet診断.txt";
inline constexpr std::u16string_view kSenderReportTitle = u"Quillet 診断情報";
// The window key that opens it, and what its tool tip says of it.
inline constexpr int kDiagnosticsKey = platform::keys::kF1 + 11;  // F12
inline constexpr std::u16string_view kDiagnosticsKeyTip = u"F12 で診断情報を表示します (問い合わせの際にコピーしてお送りください)";

class SenderDiagnostics {
public:
    struct Collaborators {
        const platform::Platform& facilities;
        const common::BuildVersion& version;
        const common::SenderDeployment& deployment;
        const SenderState& state;
        platform::Form& window;
    };
    explicit SenderDiagnostics(Collaborators collaborators);
    ~SenderDiagnostics();

    // The report as it stands now.
    diagnostics::Report MakeReport() const;
    // F12: the report measured now, saved beside the program and shown.
    void Open();
    diagnostics::ReportWindow& Window() { return *window_; }

private:
    diagnostics::ReportSection SenderSection() const;

    Collaborators c_;
    std::unique_ptr<diagnostics::ReportWindow> window_;
};

// Where a post of this target goes: the site's posting script, the relay
// service or the board (no query, nothing of a password); empty for a
// target that sends nothing.
std::u16string PostingAddressOf(std::u16string_view target, std::u16string_view baseAddress, std::u16string_view relayAddress);

}  // namespace sender
