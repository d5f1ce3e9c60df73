/*
 * Hooks a window's messages, writes each CopyData message to a record file and lets a callback
 * decide the reply. Open must come before any message is expected, and Shut takes the hook off
 * again.
 */
#include "tools/standins/kit/copy_data_inbox.h"

#include <utility>

namespace standins {

CopyDataInbox::CopyDataInbox(const platform::Platform& facilities, platform::Form& window, std::string recordPath)
    : facilities_(facilities), window_(window), record_(std::move(recordPath)) {}

void CopyDataInbox::Open(std::string_view version, Answer answer) {
    // Stored before the hook goes in, so the first message finds a callback to call.
    answer_ = std::move(answer);
    record_.Start(version, "");
    facilities_.windows.InstallMessageHook(facilities_.shell.WindowOf(window_),
                                           [this](const platform::WindowMessage& m) { return Receive(m); });
}

void CopyDataInbox::Shut() { facilities_.windows.RemoveMessageHook(facilities_.shell.WindowOf(window_)); }

std::optional<std::int64_t> CopyDataInbox::Receive(const platform::WindowMessage& message) {
    if (message.kind == platform::WindowMessage::Kind::Close) {
        record_.Close();
        return std::nullopt;
    }
    if (message.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
    const std::string& bytes = message.copyData.bytes;
    // The raw bytes are recorded before the callback sees the converted text, so the record
    // doesn't depend on the answer.
    record_.CopyData(message.copyData.tag, bytes);
    return answer_(TextAsReceived(bytes));
}

}  // namespace standins
