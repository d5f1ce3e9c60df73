#include "viewer/watch/watch.h"

#include "common/file_io.h"
#include "common/text.h"
#include "viewer/tell_user.h"
#include "viewer/watch/watch_list.h"

namespace viewer {

bool HitLogModeOf(std::u16string_view commandLine) {
    const std::u16string upper = common::UCase(commandLine);
    return common::InStr(upper, u"-M") != 0 && common::InStr(upper, u"-L") == 0;
}

Watch::Watch(Collaborators c)
    : alert_(c.alert),
      dialogs_(c.dialogs),
      shell_(c.shell),
      mail_(c.mail),
      sound_(c.sound),
      hitWindow_(c.hitWindow),
      folder_(std::move(c.programFolder)),
      logMode_(c.logMode),
      clock_(c.clock ? std::move(c.clock) : std::function<LogTime()>(CurrentJapanTime)) {}

void Watch::RunWatch(const std::vector<SpotRecord>& batch) {
    if (running_) {
        // Another page completed while the alert let events run. Its batch
        // waits for its own run once this one has delivered, so neither run
        // touches the other's report, mail or log line, no second list run
        // starts meanwhile, and no new spot goes unmatched.
        waiting_.push_back(batch);
        return;
    }
    running_ = true;
    RunOne(batch);
    while (!waiting_.empty()) {
        const std::vector<SpotRecord> next = std::move(waiting_.front());
        waiting_.pop_front();
        RunOne(next);
    }
    running_ = false;
}

void Watch::RunOne(const std::vector<SpotRecord>& batch) {
    report_ = {};
    mail_.ClearSentMark();
    if (alert_.listChk == 1) {
        RunWatchList(batch);
        return;
    }
    HitReport report;
    // The dialog keeps its QTH as typed; a list record's is upper-cased and
    // read through the code page already.
    WatchCondition condition = single_;
    condition.qth = QthMatchKey(condition.qth);
    MatchCondition(condition, PreparedBatch(batch), report);
    report_ = report;
    DeliverAlert(std::move(report));
}

void Watch::TellWatchListError() { TellUser(dialogs_, kWatchListError); }

void Watch::RunWatchList(const std::vector<SpotRecord>& batch) {
    // A run that lets events in must not start a second one meanwhile.
    if (listRunning_) return;
    listRunning_ = true;
    const std::optional<std::string> bytes = common::ReadFileOfAtMost(
        common::PathFromText(common::JoinFolderAndName(folder_, kWatchListFile)), kMaxWatchListBytes);
    HitReport report;
    const PreparedBatch prepared(batch);
    const bool read = bytes && ForEachWatchListRecord(*bytes, [&](const WatchCondition& record) {
                          MatchCondition(record, prepared, report);
                      });
    if (!read) {
        listRunning_ = false;
        TellWatchListError();
        return;
    }
    report_ = report;
    DeliverAlert(report);
    listRunning_ = false;
    single_ = {};
}

void Watch::DeliverAlert(HitReport report) {
    if (report.hitText.empty()) return;
    switch (alert_.alertMode) {
    case AlertMode::Mail:
        mail_.SendMailAlert(report.hitText, report.hitTitle);
        break;
    case AlertMode::Sound:
        hitWindow_.ShowHits(report.hitText, report.hitTitle);
        shell_.DoEvents();
        if (alert_.cdSound) {
            sound_.PlayCdTrack(alert_.cdTrack);
        } else {
            sound_.PlayFile(alert_.hitSoundFile);
        }
        shell_.DoEvents();
        break;
    case AlertMode::Off:
        break;
    }
    if (logMode_) AppendHitLog(common::JoinFolderAndName(folder_, kHitLogFile), report.hitText, clock_());
}

}  // namespace viewer
