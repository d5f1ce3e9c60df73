/*
 * Gathers the viewer's diagnostics from live state and from files, then saves and shows them. Open
 * takes a single text from MakeReport and gives it to both the file and the window, so the two
 * agree. The section builders read through the references held in c_, so the objects behind them
 * must outlive this one.
 */
#include "viewer/main_window/viewer_diagnostics.h"

#include <fstream>

#include "common/file_io.h"
#include "common/text.h"
#include "viewer/bridge/meron_link.h"
#include "viewer/feed/feed_health.h"
#include "viewer/main_window/viewer_state.h"
#include "viewer/watch/hit_log.h"
#include "viewer/watch/mail_alert.h"
#include "viewer/watch/watch_list.h"
#include "viewer/watch/watch_settings.h"

namespace viewer {

// These titles are defined on both sides. If one is changed alone, the build stops here instead of
// the report searching for a title the viewer no longer uses.
static_assert(kMeronWindowTitle == diagnostics::kMeronTitle, "the report looks for Meron by the viewer's title of it");
static_assert(kNotificationToolTitle == diagnostics::kNotifierTitle, "the report looks for the tool by the viewer's title of it");

namespace {

using diagnostics::ReportSection;

std::u16string TwoDigits(int value) { return common::FormatNumber(value, u"00"); }

std::u16string ClockText(const platform::WallTime& time) {
    return TwoDigits(time.hour) + u':' + TwoDigits(time.minute) + u':' + TwoDigits(time.second);
}

// The caller's single clock reading serves both the condition and the stall length, so the two
// can't contradict each other within one line.
std::u16string FeedText(const FeedHealthState& health, const platform::WallTime& now) {
    const std::u16string period = u"再読み込みの周期 " + common::ToText(health.ReloadSeconds()) + u" 秒";
    switch (health.ConditionAt(now)) {
    case FeedCondition::Healthy:
        // The dereference relies on Healthy being given only when a last good page has been
        // recorded.
        return u"正常 (最後の一覧ページ " + ClockText(*health.LastGoodPage()) + u"、" + period + u")";
    case FeedCondition::Stalled:
        return u"停止 (一覧ページなしで " + StallLengthText(health.SecondsWithoutPage(now)) + u"、失敗したページ " +
               common::ToText(health.FailedPages()) + u" 回、" + period + u")";
    case FeedCondition::Waiting:
        return u"待機中 (まだ一覧ページが完了していない、" + period + u")";
    case FeedCondition::Away:
        return u"一覧以外のページを表示中";
    }
    // Reached only by a value that no case names. The switch has no default label, so a compiler
    // can warn when a new condition is left out.
    return std::u16string(diagnostics::kUnknown);
}

// The tests go from the least known to the most. The record count appears only for a completed
// list page with its markers, so a count of 0 there means an empty list and not a different page.
std::u16string MarkersText(const std::optional<PageReport>& page) {
    if (!page) return u"不明 (まだページが完了していない)";
    if (!page->onList) return u"一覧のページではない";
    if (!page->listMarkers) return u"なし (一覧の記録の目印がない)";
    return u"あり (記録 " + common::ToText(page->records) + u" 件)";
}

// Existence is judged by opening the file for reading, so a file that is present but can't be
// opened counts as missing.
bool FileExists(std::u16string_view path) { return common::CanOpenForReading(common::PathFromText(path)); }

// Whether the file can be appended to now (nothing is written), or, while
// there is none, made in its folder.
bool AppendableFile(std::u16string_view folder, std::u16string_view path) {
    // Opening in append mode would create a missing file, so existence is tested first and the
    // check leaves no empty log behind. Append mode also keeps the content of an existing file.
    if (FileExists(path)) {
        std::ofstream file(common::PathFromText(path), std::ios::binary | std::ios::app);
        return file.is_open();
    }
    return diagnostics::FolderWritable(folder);
}

}  // namespace

// The window is built from c_, so c_ must stay declared before window_ in the class.
ViewerDiagnostics::ViewerDiagnostics(Collaborators collaborators)
    : c_(collaborators),
      window_(std::make_unique<diagnostics::ReportWindow>(c_.facilities.shell, c_.facilities.clipboard,
                                                          std::u16string(kViewerReportTitle))) {}

ViewerDiagnostics::~ViewerDiagnostics() = default;

ReportSection ViewerDiagnostics::ViewerSection() const {
    ReportSection section{u"Zelk", {}};
    const platform::WallTime now = c_.facilities.shell.WallClock();
    section.Add(u"サイトのアドレス (Zelkurl)", diagnostics::SafeAddress(c_.state.zelkUrl));
    section.Add(u"組み込みのサイトアドレス", diagnostics::SafeAddress(c_.deployment.siteUrl));
    section.Add(u"投稿アドレス (OrvanespotURL)", diagnostics::SafeAddress(c_.state.postUrl));
    section.Add(u"今のアドレス", diagnostics::SafeAddress(c_.state.currentAddress));
    const std::u16string& shown = c_.browser.LocationURL();
    // An empty address is passed as nullopt, which marks it as not measured instead of as a blank
    // value.
    section.AddMeasured(u"最後のページのアドレス", shown.empty() ? std::nullopt : std::optional(diagnostics::SafeAddress(shown)));
    const std::optional<int> status = c_.browser.HttpStatus();
    section.AddMeasured(u"最後のページの HTTP 状態", status ? std::optional(common::ToText(*status)) : std::nullopt);
    section.Add(u"一覧の目印", MarkersText(c_.health.State().LastPage()));
    if (c_.facilities.facts.IsWindows()) section.AddMeasured(u"ブラウザの文書モード", c_.browser.DocumentMode());
    section.Add(u"フィードの状態", FeedText(c_.health.State(), now));
    section.Add(u"HAMLOGの場所 (設定)", c_.state.logbook.executablePath.empty() ? std::u16string(u"(設定なし)") : c_.state.logbook.executablePath);
    const std::u16string folder = c_.facilities.environment.ProgramFolder();
    section.Add(u"Ravazivu.EXE (プログラムのフォルダ)", std::u16string(FileExists(common::JoinFolderAndName(folder, kNotificationTool)) ? u"ある" : u"ない"));
    return section;
}

ReportSection ViewerDiagnostics::WatchSection() const {
    ReportSection section{u"待ち受け", {}};
    const std::u16string folder = c_.facilities.environment.ProgramFolder();
    section.Add(u"リストモード (ListChk)", std::u16string(c_.watch.listChk == 1 ? u"オン" : u"オフ"));
    const std::u16string listPath = common::JoinFolderAndName(folder, kWatchListFile);
    std::u16string list;
    // Three outcomes are told apart: no readable file, a file that ends within a record, and a
    // complete list with its count.
    if (const std::optional<std::string> bytes = common::ReadWholeFile(common::PathFromText(listPath))) {
        const auto records = ReadWatchList(*bytes);
        list = records ? u"ある (記録 " + common::ToText(static_cast<long long>(records->size())) + u" 件)"
                       : std::u16string(u"ある (記録の途中で終わっている)");
    } else {
        list = u"ない";
    }
    section.Add(u"待ち受けリスト (" + std::u16string(kWatchListFile) + u")", list);
    const std::u16string& sound = c_.watch.hitSoundFile;
    section.Add(u"ヒット音のファイル", sound.empty() ? std::u16string(u"(設定なし)") : sound + (FileExists(sound) ? u" (ある)" : u" (見つからない)"));
    // The track is an additional line; the sound file is reported above even while the CD is in
    // use.
    if (c_.watch.cdSound) section.Add(u"ヒット音", u"CD のトラック " + c_.watch.cdTrack);
    const std::u16string logPath = common::JoinFolderAndName(folder, kHitLogFile);
    section.Add(u"ヒットログ", logPath + (AppendableFile(folder, logPath) ? u" (書き込める)" : u" (書き込めない)"));
    return section;
}

diagnostics::Report ViewerDiagnostics::MakeReport() const {
    diagnostics::Report report{std::u16string(kViewerReportTitle), {}};
    report.sections.push_back(diagnostics::ProgramSection(c_.facilities, u"Zelk", common::CurrentBuildVersion()));
    report.sections.push_back(diagnostics::PeersSection(c_.facilities));
    report.sections.push_back(ViewerSection());
    report.sections.push_back(WatchSection());
    // RadioState is asked during the call. With RigTuning behind it and tuning enabled, the daemon
    // is read before this returns, so building the report can last as long as that exchange.
    if (c_.radio != nullptr) report.sections.push_back(ReportSection{u"リグ", {{u"リグ", c_.radio->RadioState()}}});
    return report;
}

void ViewerDiagnostics::Open() {
    const std::u16string text = diagnostics::ReportText(MakeReport(), c_.facilities.shell.WallClock());
    const std::u16string folder = c_.facilities.environment.ProgramFolder();
    // A failed save doesn't keep the report from being shown. The result only goes into the note
    // that is displayed with the file's path.
    const bool saved = diagnostics::SaveReport(folder, kViewerReportFile, text);
    window_->ShowReport(text, diagnostics::SavedNote(common::JoinFolderAndName(folder, kViewerReportFile), saved), c_.mainWindow);
}

}  // namespace viewer
