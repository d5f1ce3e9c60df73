#pragma once

// Taking the spot from the logbook's input window (one request per field,
// each answered by a copy-data text while the request waits) and from the
// award-progress program, into the sender's fields.

#include "peers/logbook/logbook_access.h"
#include "platform/dialogs.h"
#include "platform/window_services.h"
#include "sender/sender_state.h"

namespace sender {

class QuilletForm;

// The import error, shown when the logbook goes away during the requests.
inline constexpr std::u16string_view kImportErrorText = u"読み取りエラー(^^ゞ";

class LogbookReceiver {
public:
    LogbookReceiver(QuilletForm& form, SenderState& state, peers::logbook::LogbookState& logbook, platform::WindowServices& windows,
                    platform::Dialogs& dialogs);

    // The import button and Alt+R.
    void ImportFromLogbook();
    // Every copy-data text sent to the sender's window (the hook).
    void ReceiveCopyData(const platform::CopyDataMessage& message);

private:
    void ApplyMeronRules(const std::u16string& text);
    void ApplyLogbookAnswer(const std::u16string& text);

    QuilletForm& form_;
    SenderState& state_;
    peers::logbook::LogbookState& logbook_;
    platform::WindowServices& windows_;
    platform::Dialogs& dialogs_;
};

}  // namespace sender
