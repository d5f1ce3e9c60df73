/*
 * Turns a spot from the grid into cleaned values, those into an ordered list of tagged texts, and
 * sends the texts one by one to the logbook's window before keystrokes finish the entry there.
 * Preparing and listing send nothing; only the filler talks to the logbook. The answer to the last
 * message names the window that receives the keys, so the order of the messages matters beyond the
 * fields they fill. A failed step ends the sequence and leaves the fields already sent as they
 * are.
 */
#include "viewer/bridge/spot_transfer.h"

#include <thread>

#include "common/cp932.h"
#include "common/text.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"

namespace viewer {

namespace {

using common::ByteCountRule;

// The clearing messages every transfer starts with, in the logbook's order.
constexpr std::uint32_t kClearedTags[] = {0, 1, 2, 3, 14, 14, 14, 14, 8, 9, 14, 11, 12, 13, 14};

}  // namespace

std::u16string CleanCallSign(std::u16string_view call) {
    std::u16string clean = common::WithoutBlanks(call);
    for (char16_t c : clean) {
        // The range follows character order, so besides digits and capitals it admits the comma,
        // hyphen, point, slash and the signs between 9 and A.
        if (c < u',' || c > u'Z') return {};
    }
    return clean;
}

void SplitCallSign(std::u16string_view call, bool meronLink, PreparedSpot& spot) {
    spot.callKind = std::u16string(kCallKindNormal);
    const std::size_t slash = common::InStr(call, u"/");
    if (slash == 0) {
        spot.mainCall = std::u16string(call);
        spot.secondPart.clear();
        return;
    }
    // InStr counts from 1, with 0 for not found. In AB/C1DEF the slash is at 3, so the parts are
    // AB and C1DEF; 2 is less than 5, which makes the kind $DX and, without the link, swaps them.
    // C1DEF/1 stays as it is, and so do parts of equal length. Later slashes remain in the second
    // part.
    spot.mainCall = common::Trim(common::Left(call, slash - 1));
    spot.secondPart = common::Trim(common::Mid(call, slash + 1));
    if (spot.mainCall.size() < spot.secondPart.size()) {
        if (!meronLink) std::swap(spot.mainCall, spot.secondPart);
        spot.callKind = std::u16string(kCallKindDx);
    }
}

std::u16string FrequencyInMhz(std::u16string_view kHz) {
    const std::u16string text = common::Trim(kHz);
    for (char16_t c : text) {
        if (!((c >= u'0' && c <= u'9') || c == u',' || c == u'.')) return {};
    }
    // The loop above also lets an empty text or several points through; whether those are numbers
    // is decided here.
    const std::optional<double> value = common::ToDouble(common::Replace(text, u",", u""));
    if (!value) return {};
    return common::FormatNumber(*value / 1000.0, u"#.0000");
}

PreparedSpot PrepareSpot(const SpotRecord& shown, const ModeNameTable& modes, const RoadsideData& roadside,
                         bool meronLink) {
    PreparedSpot spot;
    spot.locationName = common::Trim(shown.locationName);
    spot.locationCode = common::WithoutBlanks(shown.locationCode);
    spot.logbookMode = modes.Lookup(shown.mode);
    if (!spot.locationCode.empty() && common::IsDoubleByteChar(spot.locationCode[0])) {
        if (roadside.DataFileExists()) {
            // Without a match both texts come back empty, so the station's name is not sent on as
            // if it were a code.
            RoadsideMatch match = roadside.Lookup(spot.locationCode);
            spot.locationCode = std::move(match.code);
            spot.roadsideRemark = std::move(match.remark);
        } else {
            spot.locationCode.clear();
        }
    }
    // This runs after the roadside step, so it also takes the full-width star out of a code read
    // from the data file.
    spot.locationCode = common::Replace(spot.locationCode, u"＊", u"");
    SplitCallSign(CleanCallSign(shown.call), meronLink, spot);
    spot.frequency = FrequencyInMhz(shown.frequency);
    return spot;
}

std::vector<FieldMessage> LogbookFieldMessages(const PreparedSpot& spot, int level, int toRemarks) {
    std::vector<FieldMessage> messages;
    // Level 4 gives the longest list: 15 clearing messages, 3 for the call, 3 that are always
    // sent, and mode and code make 23.
    messages.reserve(24);
    // Clearing has to come first, since several of these tags, such as 8, 12, 13 and 14, are
    // filled again further down.
    for (std::uint32_t tag : kClearedTags) messages.push_back(FieldMessage{tag, {}, ByteCountRule::Characters});
    const std::u16string mainCall = common::Trim(spot.mainCall);
    const std::u16string secondPart = common::Trim(spot.secondPart);
    // Level 4 takes the two parts of the call in separate fields and the kind in the remarks;
    // level 5 takes one text joined by a slash. Other levels get no call message.
    if (level == 4) {
        messages.push_back(FieldMessage{logbook_tag::kCallLevel4, mainCall, ByteCountRule::Characters});
        messages.push_back(FieldMessage{logbook_tag::kPortable, secondPart, ByteCountRule::Characters});
        if (spot.callKind != kCallKindNormal) {
            messages.push_back(FieldMessage{logbook_tag::kRemarks2, spot.callKind, ByteCountRule::Bytes});
        }
    } else if (level == 5) {
        const std::u16string call = secondPart.empty() ? mainCall : mainCall + u"/" + secondPart;
        messages.push_back(FieldMessage{logbook_tag::kCallLevel5, call, ByteCountRule::Characters});
    }
    messages.push_back(FieldMessage{logbook_tag::kFrequency, spot.frequency, ByteCountRule::Characters});
    messages.push_back(FieldMessage{logbook_tag::kLocationName, spot.locationName, ByteCountRule::Bytes});
    messages.push_back(FieldMessage{toRemarks == 1 ? logbook_tag::kRemarks1 : logbook_tag::kRemarks2, spot.roadsideRemark,
                                    ByteCountRule::Bytes});
    if (!common::Trim(spot.logbookMode).empty()) {
        messages.push_back(FieldMessage{logbook_tag::kMode, spot.logbookMode, ByteCountRule::Characters});
    }
    // The code has to stay the last message, because FillLogbookInput uses the final answer as the
    // input window for the code check.
    if (!common::Trim(spot.locationCode).empty()) {
        messages.push_back(FieldMessage{logbook_tag::kCode, spot.locationCode, ByteCountRule::Characters});
    }
    return messages;
}

std::optional<std::int64_t> LogbookFiller::Send(platform::WindowHandle own, platform::WindowHandle logbook,
                                                const FieldMessage& m) {
    // A missing logbook window gives the same empty result as a message without an answer, so the
    // caller ends with NoAnswer in both cases.
    if (logbook == 0) return std::nullopt;
    return windows_->SendCopyData(logbook, platform::ToCopyDataMessage(own, common::BuildCopyDataText(m.tag, m.text, m.rule)));
}

// Zero and negative answers are no window handles. A window whose title is empty or cannot be read
// is turned down before any waiting or change of the front window.
platform::WindowHandle LogbookFiller::FrontAnswerWindow(std::int64_t answer, bool waitForOwnFocus) {
    if (answer <= 0) return 0;
    const auto window = static_cast<platform::WindowHandle>(answer);
    const std::optional<std::u16string> title = windows_->WindowTitle(window);
    if (!title || title->empty()) return 0;
    if (waitForOwnFocus) WaitForOwnFocus();
    return windows_->BringWindowToFront(window) ? window : 0;
}

void LogbookFiller::WaitForOwnFocus() {
    if (windows_->ProgramHoldsFocus()) return;
    const auto giveUp = std::chrono::steady_clock::now() + ownFocusWait_;
    for (;;) {
        shell_->DoEvents();
        // Focus is tested before the time, so focus gained in the last round still counts. With
        // the default bound of 250 ms and pauses of 10 ms there are about 25 rounds at most.
        if (windows_->ProgramHoldsFocus() || std::chrono::steady_clock::now() >= giveUp) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

bool LogbookFiller::Press(platform::WindowHandle front, int keyCode, int shift, bool& unconfirmed) {
    if (windows_->SendKeysTo(front, {platform::KeyStroke{keyCode, shift}})) return true;
    // NoAnswer is the one failure that counts as pressed. The flag is only ever set here, never
    // cleared, so one variable can gather the result of several presses.
    if (windows_->LastFailure() != platform::WindowFailure::NoAnswer) return false;
    unconfirmed = true;
    return true;
}

FillOutcome LogbookFiller::FillLogbookInput(platform::WindowHandle ownWindow, platform::WindowHandle logbook, int level,
                                            const FillSettings& settings, const PreparedSpot& spot) {
    std::int64_t lastAnswer = 0;
    for (const FieldMessage& message : LogbookFieldMessages(spot, level, settings.toRemarks)) {
        const std::optional<std::int64_t> answer = Send(ownWindow, logbook, message);
        // Only a missing answer stops the loop. A negative one passes, and just the last answer is
        // judged later, in FrontAnswerWindow.
        if (!answer) return FillOutcome::NoAnswer;
        lastAnswer = *answer;
    }
    // With a code, the code message is the last one sent and answers for the check.
    const bool codeSent = !common::Trim(spot.locationCode).empty();
    bool unconfirmed = false;
    if (codeSent && settings.codeCheck) {
        // The code check: the input window's date field, then the check window.
        const platform::WindowHandle input = FrontAnswerWindow(lastAnswer);
        if (input == 0) return FillOutcome::NoFrontWindow;
        // The second key is pressed only if the first was not refused, so Down never goes out
        // without Alt+D before it.
        if (!Press(input, 'D', platform::kAltMask, unconfirmed) || !Press(input, platform::keys::kDown, 0, unconfirmed)) {
            return FillOutcome::NoFrontWindow;
        }
        // This message carries no text; its answer names the check window, which replaces the
        // input window as the target of the next key.
        const std::optional<std::int64_t> answer =
            Send(ownWindow, logbook, FieldMessage{logbook_tag::kCodeCheck, {}, common::ByteCountRule::Characters});
        if (!answer) return FillOutcome::NoAnswer;
        const platform::WindowHandle check = FrontAnswerWindow(*answer, false);
        if (check == 0) return FillOutcome::NoFrontWindow;
        if (!Press(check, 'T', platform::kAltMask, unconfirmed)) return FillOutcome::NoFrontWindow;
        return unconfirmed ? FillOutcome::KeysNotConfirmed : FillOutcome::Finished;
    }
    // Reached when the check is off or there is no code. The last answer then belongs to the code,
    // the mode or the remark message, whichever was sent last.
    const platform::WindowHandle input = FrontAnswerWindow(lastAnswer);
    if (input == 0) return FillOutcome::NoFrontWindow;
    shell_->DoEvents();
    if (!Press(input, 'D', platform::kAltMask, unconfirmed) || !Press(input, platform::keys::kDown, 0, unconfirmed)) {
        return FillOutcome::NoFrontWindow;
    }
    return unconfirmed ? FillOutcome::KeysNotConfirmed : FillOutcome::Finished;
}

}  // namespace viewer
