#pragma once

// Message boxes and file-open dialogs answered from a script; every box
// shown is recorded with its text as the box shows it (MessageBoxText),
// title, buttons and icon.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace platform::headless {

class RecordedDialogs : public Dialogs {
public:
    // Answers for the next boxes, in order. A box without a scripted answer,
    // or whose scripted answer is none of its buttons, answers as closed:
    // Ok for an OK box, No for a Yes/No box; Unscripted() counts those.
    void AnswerNextMessage(MessageAnswer answer) { answers_.push_back(answer); }
    // The next file dialogs choose this path (nullopt: cancelled). Without a
    // scripted choice a dialog is cancelled.
    void AnswerNextFileOpen(std::optional<std::u16string> path) { files_.push_back(std::move(path)); }

    const std::vector<MessageBoxRequest>& Messages() const { return messages_; }
    const std::vector<FileOpenRequest>& FileOpens() const { return fileOpens_; }
    int Unscripted() const { return unscripted_; }
    // Scripted answers not used yet.
    std::size_t PendingAnswers() const { return answers_.size() + files_.size(); }

    MessageAnswer ShowMessage(const MessageBoxRequest& request) override;
    std::optional<std::u16string> ShowFileOpen(const FileOpenRequest& request) override;

private:
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<std::u16string>> files_;
    std::vector<MessageBoxRequest> messages_;
    std::vector<FileOpenRequest> fileOpens_;
    int unscripted_ = 0;
};

}  // namespace platform::headless
