/*
 * Answers boxes and file dialogs from two queues, recording the request first, so unscripted ones
 * are recorded too.
 */
#include "platform/headless/dialogs.h"

namespace platform::headless {

MessageAnswer RecordedDialogs::ShowMessage(const MessageBoxRequest& request) {
    messages_.push_back(request);
    messages_.back().text = MessageBoxText(request.text);
    const MessageAnswer closed = request.buttons == MessageButtons::YesNo ? MessageAnswer::No : MessageAnswer::Ok;
    if (answers_.empty()) {
        ++unscripted_;
        return closed;
    }
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    // The answer is already off the queue, so a mismatch is used up: Ok scripted for a Yes/No box
    // returns No and counts as unscripted.
    const bool offered = request.buttons == MessageButtons::YesNo ? answer != MessageAnswer::Ok : answer == MessageAnswer::Ok;
    if (!offered) {
        ++unscripted_;
        return closed;
    }
    return answer;
}

std::optional<std::u16string> RecordedDialogs::ShowFileOpen(const FileOpenRequest& request) {
    fileOpens_.push_back(request);
    // A queued nullopt is a scripted cancel and is not counted.
    if (files_.empty()) {
        ++unscripted_;
        return std::nullopt;
    }
    auto choice = std::move(files_.front());
    files_.pop_front();
    return choice;
}

}  // namespace platform::headless
