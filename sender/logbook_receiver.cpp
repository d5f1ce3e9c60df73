#include "sender/logbook_receiver.h"

#include <optional>

#include "common/copy_data.h"
#include "common/received_text.h"
#include "common/text.h"
#include "sender/field_rules.h"
#include "sender/posting/spot_poster.h"
#include "sender/quillet_form.h"

namespace sender {

LogbookReceiver::LogbookReceiver(QuilletForm& form, SenderState& state, peers::logbook::LogbookState& logbook,
                                 platform::WindowServices& windows, platform::Dialogs& dialogs)
    : form_(form), state_(state), logbook_(logbook), windows_(windows), dialogs_(dialogs) {}

void LogbookReceiver::ImportFromLogbook() {
    // With the award-progress link on, the fields come from Meron only.
    if (state_.LinkOn()) return;
    const int level = static_cast<int>(peers::logbook::FindLogbook(logbook_, windows_));
    const std::vector<common::LogbookField> requests = common::LogbookRequests(level, state_.targetMode.IsSite());
    if (requests.empty()) return;
    const platform::WindowHandle own = form_.Shell().WindowOf(form_);
    for (const common::LogbookField& field : requests) {
        // The answer arrives nested inside this send and finds its key here.
        state_.pendingKey = std::u16string(field.key);
        const std::optional<std::int64_t> result =
            windows_.SendCopyData(logbook_.window, platform::CopyDataMessage{own, field.requestTag, {}});
        if (result) continue;
        // No answer ends the import, the fields filled so far kept: a logbook
        // that went away with the read error; one that still runs but did not
        // answer in time silently, since every further request would wait as
        // long. An answer that comes late finds the key of the last request
        // ("Dummy") and fills nothing.
        state_.pendingKey = std::u16string(requests.back().key);
        if (!windows_.WindowTitle(logbook_.window)) {
            dialogs_.ShowMessage({std::u16string(kImportErrorText), std::u16string(posting::kMessageTitle)});
        }
        return;
    }
    form_.Text1.SetSelStart(common::Trim(form_.Text1.Text()).size());
    form_.Text1.SetFocus();
}

void LogbookReceiver::ReceiveCopyData(const platform::CopyDataMessage& message) {
    const std::u16string text = common::ReadCopyDataText(message.bytes, static_cast<std::uint32_t>(message.bytes.size()));
    if (state_.LinkOn()) ApplyMeronRules(text);
    ApplyLogbookAnswer(text);
}

void LogbookReceiver::ApplyMeronRules(const std::u16string& text) {
    const common::MeronValues values = common::ReadMeronText(text);
    // The lock holds back the frequency alone; call, code and mode of the same text are still
    // taken.
    if (values.frequency && !state_.frequencyLock) {
        // A value that is no number leaves the field as it is.
        if (const std::optional<double> kHz = common::ToDouble(*values.frequency)) {
            // Meron's value is in kHz: 7050 shows as "7,050.0" in a kHz target and as 7050 / 1000
            // = "7.05" in a MHz one. A target of neither sort keeps its field.
            if (state_.targetMode.TakesKilohertz()) {
                form_.Text1.SetText(common::FormatNumber(*kHz, u"#,##0.0"));
            } else if (state_.targetMode.TakesMegahertzText()) {
                form_.Text1.SetText(common::ShortestDecimal7(*kHz / 1000));
            }
        }
    }
    if (values.call) form_.Text2.SetText(*values.call);
    if (values.code) form_.Text3.SetText(*values.code);
    if (values.mode) {
        // The same mode again leaves the user's own choice in the list.
        if (*values.mode != state_.lastMeronMode) form_.Combo3.SetListIndex(ModeItemOfPrefix(state_, *values.mode));
        // Stored even when no prefix matches and item 0 was chosen, so a repeat of that mode does
        // not reset the list again.
        state_.lastMeronMode = *values.mode;
    }
}

void LogbookReceiver::ApplyLogbookAnswer(const std::u16string& text) {
    const std::u16string& key = state_.pendingKey;
    const TargetMode& target = state_.targetMode;
    if (key == u"Call") {
        form_.Text2.SetText(text);
    } else if (key == u"Port") {
        // Adds to what Text2 already holds, so the Call answer has to come first: "AB1C" and then
        // "3" give "AB1C/3". An empty answer adds no slash.
        if (!text.empty()) form_.Text2.SetText(form_.Text2.Text() + u"/" + text);
    } else if (key == u"Freq") {
        if (target.TakesKilohertz()) {
            // The logbook answers in MHz, unlike Meron: 7.05 * 1000 shows as "7,050.0". Text that
            // is no number leaves the field alone.
            if (const std::optional<double> mHz = common::ToDouble(text)) {
                form_.Text1.SetText(common::FormatNumber(*mHz * 1000, u"#,##0.0"));
            }
        } else if (target.TakesMegahertzText()) {
            form_.Text1.SetText(text);
        }
    } else if (key == u"Mode") {
        form_.Combo3.SetListIndex(ModeItemOfPrefix(state_, text));
    } else if (key == u"Code") {
        form_.Text3.SetText(text);
    } else if (key == u"QTH") {
        // A kHz target drops the answer and empties Text4; a target that takes neither form keeps
        // what is there.
        if (target.TakesKilohertz()) {
            form_.Text4.SetText(u"");
        } else if (target.TakesMegahertzText()) {
            form_.Text4.SetText(text);
        }
    } else if (key == u"REM1" || key == u"REM2") {
        // A code found in a remark goes to the same field as the Code answer, so whichever arrives
        // last stays. A remark without a code changes nothing.
        const std::optional<std::u16string> code = common::RoadsideCodeFromRemark(text);
        if (code && state_.roadsideConversion) form_.Text3.SetText(*code);
    }
}

}  // namespace sender
