#include "sender/posting/spot_poster.h"

#include "common/cp932.h"
#include "common/text.h"
#include "sender/posting/site_protocol.h"
#include "sender/posting/spot_front.h"

namespace sender::posting {
namespace {

// A code of 0 or less becomes empty, which PostToSite takes as a mode not chosen.
std::u16string CodeText(int code) { return code > 0 ? common::ToText(code) : std::u16string(); }

// Marks a run as under way for its length, so a second one cannot start
// inside it (from a timer, a message of another program, or a nested click).
class RunGuard {
public:
    explicit RunGuard(bool& running) : running_(running) { running_ = true; }
    ~RunGuard() { running_ = false; }
    // A copy's destructor would clear the flag while the first guard is still in use.
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;

private:
    // Refers to the poster's own flag, so the guard must not outlive the poster.
    bool& running_;
};

}  // namespace

SpotPoster::SpotPoster(platform::HttpClient& http, platform::Dialogs& dialogs, PostingControls controls,
                       std::u16string relayAddress)
    : http_(http), dialogs_(dialogs), controls_(controls), relayAddress_(std::move(relayAddress)) {}

void SpotPoster::Show(std::u16string text) {
    platform::MessageBoxRequest request;
    request.text = std::move(text);
    request.title = std::u16string(kMessageTitle);
    request.owner = &controls_.window;
    dialogs_.ShowMessage(request);
}

void SpotPoster::StartResetTimer(int ms) {
    controls_.resetTimer.SetInterval(ms);
    controls_.resetTimer.SetEnabled(true);
}

void SpotPoster::StopResetTimer() {
    controls_.resetTimer.SetInterval(0);
    controls_.resetTimer.SetEnabled(false);
}

PostOutcome SpotPoster::Fail(bool& frequencyLock, const platform::HttpResult* fetch) {
    // The write button goes back to normal as ResetButtons puts it: with
    // Timer1 stopped nothing else would enable it again (the relay disabled
    // it for its fetch, a site success for its 3 seconds).
    controls_.writeButton.SetCaption(std::u16string(kWriteCaption));
    controls_.writeButton.SetBackColor(platform::kSystemButtonFace);
    controls_.writeButton.SetEnabled(true);
    controls_.deleteButton.SetEnabled(false);
    StopResetTimer();
    frequencyLock = false;
    // A fetch the window's close cancelled ends without a message: the user
    // is leaving, and the close follows at once.
    const auto* failure = fetch != nullptr ? std::get_if<platform::HttpFailure>(fetch) : nullptr;
    if (failure == nullptr || *failure != platform::HttpFailure::Cancelled) Show(std::u16string(kWriteError));
    return PostOutcome::Failed;
}

PostOutcome SpotPoster::PostSpot(const SpotInput& in, bool& frequencyLock) {
    if (running_) return PostOutcome::AlreadyRunning;
    RunGuard guard(running_);
    const std::u16string& target = in.targetMode;

    const std::u16string awardCode = AwardCodeText(in.code);
    std::u16string frequency = CleanFrequency(in.frequency);
    std::u16string relayPassword;
    RelayFrequency relayFrequency;
    if (target == u"1") {
        relayPassword = common::Trim(in.ownLocation);
        if (relayPassword.empty()) {
            Show(u"Password?");
            return PostOutcome::NoPassword;
        }
        relayFrequency = SplitRelayFrequency(frequency);
        frequency = relayFrequency.freq1;
    }
    if (frequency.empty()) {
        Show(u"Freq ?");
        return PostOutcome::NoFrequency;
    }
    const std::optional<std::u16string> siteFrequency = SiteFrequency(frequency, target);
    if (!siteFrequency) return Fail(frequencyLock);
    const std::u16string call = common::Left(common::Trim(in.call), 10);
    const std::u16string remarks = common::Trim(in.remarks);
    const std::u16string spotLine = BuildSpotLine(frequency, call, awardCode, remarks);
    if (in.ownCall.empty()) return PostOutcome::NoOwnCall;
    if (spotLine.size() > kMaxSpotLine) {
        Show(u"文字数オーバーです （Max200文字）");
        return PostOutcome::TooLong;
    }

    PostOutcome outcome = PostOutcome::NothingSent;
    if (target == u"6") {
        outcome = PostToSite(in, *siteFrequency, frequencyLock);
    } else if (target == u"1") {
        outcome = PostToRelay({call, relayFrequency, remarks, in.ownCall, relayPassword}, frequencyLock);
    } else if (IsBoardTarget(target)) {
        http_.Post(in.baseAddress, BoardPostBody(in.ownCall, spotLine), platform::kFormContentType);
        controls_.deleteButton.SetEnabled(true);
        outcome = PostOutcome::BoardPosted;
    }
    frequencyLock = false;
    return outcome;
}

PostOutcome SpotPoster::PostToSite(const SpotInput& in, const std::u16string& siteFrequency, bool& frequencyLock) {
    controls_.deleteButton.SetEnabled(false);
    // Kept as members because DeleteSpot sends these two codes and not those of its own input, so
    // a later choice in the lists does not alter the delete request.
    styleText_ = CodeText(in.styleCode);
    modeText_ = CodeText(in.modeCode);
    if (in.ownLocation.empty() || in.ownCallField.empty() || in.call.empty() || in.frequency.empty() || modeText_.empty()) {
        Show(u"情報不足です");
        return PostOutcome::Incomplete;
    }
    // The cut values are both compared and sent, so remarks that differ after the 20th character
    // count as unchanged. Mode stands before style here, while SiteRequest takes style first.
    const LastPosted spot{common::Left(in.call, 10), common::Left(in.code, 9), siteFrequency,
                          modeText_,                 styleText_,               common::Left(in.remarks, 20)};
    if (spot == lastPosted_) return PostOutcome::Unchanged;

    const SiteRequest request{common::Trim(in.ownCallField), common::Trim(in.ownLocation), spot.call, spot.frequency,
                              spot.styleText, spot.modeText, spot.code, spot.remarks, common::Trim(in.password)};
    const platform::HttpResult result = http_.Fetch(SiteRequestUrl(in.baseAddress, request, SiteMenu::Submit));
    const platform::HttpResponse* response = platform::AnswerOf(result);
    // The result goes along so that Fail can stay silent on a cancelled fetch.
    if (response == nullptr) return Fail(frequencyLock, &result);

    const std::u16string answer = SiteAnswerText(response->body);
    if (common::InStr(answer, kPostedMarker) != 0) {
        controls_.deleteButton.SetEnabled(true);
        controls_.writeButton.SetCaption(std::u16string(kWriteSuccessCaption));
        controls_.writeButton.SetBackColor(kSuccessGreen);
        controls_.writeButton.SetEnabled(false);
        // Stored on a confirmed post alone, so a refused or failed spot can be sent again
        // unchanged.
        lastPosted_ = spot;
        StartResetTimer(kPostedResetMs);
        return PostOutcome::Posted;
    }
    // When no text can be read from the answer, the spot counts as refused without a message box.
    if (std::optional<std::u16string> message = SiteRefusalMessage(answer)) Show(std::move(*message));
    return PostOutcome::Refused;
}

PostOutcome SpotPoster::PostToRelay(const RelayReport& report, bool& frequencyLock) {
    // Both buttons are off during the fetch. A refusal turns write on again below; after a success
    // that is left to ResetButtons.
    controls_.writeButton.SetEnabled(false);
    controls_.deleteButton.SetEnabled(false);
    const platform::HttpResult result = http_.Fetch(RelayRequestUrl(relayAddress_, report));
    const platform::HttpResponse* response = platform::AnswerOf(result);
    if (response == nullptr) return Fail(frequencyLock, &result);
    // The marker is upper-case, so the answer has to be upper-cased before the search.
    if (common::InStr(SiteAnswerText(response->body), kRelaySentMarker) != 0) {
        controls_.writeButton.SetCaption(std::u16string(kWriteSuccessCaption));
        controls_.writeButton.SetBackColor(kSuccessGreen);
        StartResetTimer(kPostedResetMs);
        return PostOutcome::Posted;
    }
    controls_.writeButton.SetBackColor(platform::kSystemButtonFace);
    controls_.writeButton.SetEnabled(true);
    StopResetTimer();
    Show(std::u16string(kRelayError));
    return PostOutcome::Refused;
}

DeleteOutcome SpotPoster::DeleteSpot(const SpotInput& in, bool& frequencyLock) {
    if (running_) return DeleteOutcome::AlreadyRunning;
    RunGuard guard(running_);
    frequencyLock = false;
    const std::u16string& target = in.targetMode;
    if (IsBoardTarget(target)) {
        http_.Post(in.baseAddress, BoardDeleteBody(), platform::kFormContentType);
        return DeleteOutcome::BoardDeleteSent;
    }
    if (target != u"6") return DeleteOutcome::NothingSent;

    using common::Trim;
    const SiteRequest request{Trim(in.ownCallField), Trim(in.ownLocation), Trim(in.call), Trim(in.frequency), styleText_,
                              modeText_,             Trim(in.code),        Trim(in.remarks), Trim(in.password)};
    const platform::HttpResult result = http_.Fetch(SiteRequestUrl(in.baseAddress, request, SiteMenu::Delete));
    const platform::HttpResponse* response = platform::AnswerOf(result);
    if (response == nullptr || common::InStr(SiteAnswerText(response->body), kDeletedMarker) == 0) {
        return DeleteOutcome::NotDeleted;
    }
    controls_.deleteButton.SetCaption(std::u16string(kDeleteSuccessCaption));
    controls_.deleteButton.SetBackColor(kSuccessGreen);
    StartResetTimer(kDeletedResetMs);
    controls_.deleteButton.SetEnabled(false);
    return DeleteOutcome::Deleted;
}

// Undoes the success look of both buttons and stops the timer so that it does not fire again.
// Whether delete is enabled is left alone, so a spot just posted can still be deleted afterwards.
void SpotPoster::ResetButtons() {
    controls_.writeButton.SetCaption(std::u16string(kWriteCaption));
    controls_.deleteButton.SetCaption(std::u16string(kDeleteCaption));
    controls_.writeButton.SetBackColor(platform::kSystemButtonFace);
    controls_.deleteButton.SetBackColor(platform::kSystemButtonFace);
    controls_.writeButton.SetEnabled(true);
    StopResetTimer();
}

std::optional<std::u16string> SpotPoster::PrefillRelayPassword(std::u16string_view ownCall) {
    if (running_) return std::nullopt;
    RunGuard guard(running_);
    const platform::HttpResult result = http_.Fetch(relayAddress_);
    const platform::HttpResponse* response = platform::AnswerOf(result);
    if (response == nullptr) return std::nullopt;
    // Decoded without upper-casing, because the password must keep its case and the marker
    // searched for contains a lower-case name. An empty text means the page was read but gave no
    // password; nullopt means no page was read.
    return RelayPasswordFromPage(common::DecodeCp932(response->body), ownCall);
}

}  // namespace sender::posting
