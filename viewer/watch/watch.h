#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "viewer/feed/last_n_collaborators.h"
#include "viewer/watch/watch_settings.h"
#include "viewer/watch/hit_log.h"
#include "viewer/watch/mail_alert.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/tolp_msg.h"
#include "viewer/watch/watch_condition.h"

namespace viewer {

// The hit log is written when the command line holds "-M" and no "-L"
// (upper case, anywhere).
bool HitLogModeOf(std::u16string_view commandLine);

// The watch: matches each batch of new spots against the single condition
// or the watch list, and delivers the hits as a mail, a sound with the hit
// window, or nothing, plus a hit-log line in log mode.
class Watch final : public SpotWatch {
public:
    struct Collaborators {
        WatchSettings& alert;
        platform::Dialogs& dialogs;
        platform::Shell& shell;
        MailAlert& mail;
        SoundPlayer& sound;
        TolpMSG& hitWindow;
        std::u16string programFolder;
        bool logMode;
        std::function<LogTime()> clock;
    };
    explicit Watch(Collaborators collaborators);

    // One batch of new spots, newest first: list or single condition. A
    // batch that arrives while a run lets events in waits until that run has
    // delivered, then runs in its turn (in list mode too: never two list runs at once).
    void RunWatch(const std::vector<SpotRecord>& batch) override;
    // Every record of the watch list into one report, delivered once.
    void RunWatchList(const std::vector<SpotRecord>& batch);
    // Mail, or sound and hit window, or nothing; then the log line. The
    // report is the delivery's own: a run inside it cannot change it.
    void DeliverAlert(HitReport report);
    // The hit window is open for an alert: the update sound waits.
    bool HitWindowOpen() const override { return hitWindow_.OpenForAlert(); }

    // The condition typed into the dialog; empty at start and after a list run.
    WatchCondition& SingleCondition() { return single_; }
    // The report of the last run (its hit text is empty when nothing matched).
    const HitReport& LastReport() const { return report_; }

private:
    void RunOne(const std::vector<SpotRecord>& batch);
    void TellWatchListError();

    WatchSettings& alert_;
    platform::Dialogs& dialogs_;
    platform::Shell& shell_;
    MailAlert& mail_;
    SoundPlayer& sound_;
    TolpMSG& hitWindow_;
    std::u16string folder_;
    bool logMode_;
    std::function<LogTime()> clock_;
    WatchCondition single_;
    HitReport report_;
    bool running_ = false;
    bool listRunning_ = false;
    // Batches that arrived while a run was delivering, oldest first.
    std::deque<std::vector<SpotRecord>> waiting_;
};

}  // namespace viewer
