#pragma once

// What a stand-in's window does with the messages sent to it: each copy-data
// text is recorded (tag and bytes as they travelled) and handed to the
// stand-in as the real program reads it, whose answer goes back to the
// sender; a close is recorded and the window closes as usual.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/cp932.h"
#include "platform/forms.h"
#include "platform/platform.h"
#include "tools/standins/kit/message_record.h"

namespace standins {

// A received text as the real program reads it: exactly the bytes handed
// over (cbData of them), decoded from CP932, with nothing trimmed or taken
// out, so the blanks or a NUL that a sender counted in show wherever the
// stand-in shows or writes the text.
inline std::u16string TextAsReceived(std::string_view bytes) { return common::DecodeCp932(bytes); }

class CopyDataInbox {
public:
    // The stand-in's answer to one text it received.
    using Answer = std::function<std::int64_t(const std::u16string& text)>;

    // Empty record path: nothing is recorded.
    CopyDataInbox(const platform::Platform& facilities, platform::Form& window, std::string recordPath);
    // At the window's load: the record starts with `version` and the window takes its messages.
    void Open(std::string_view version, Answer answer);
    // At the window's unload.
    void Shut();
    // For what else the stand-in records (keys, texts it sent).
    MessageRecord& Record() { return record_; }

private:
    std::optional<std::int64_t> Receive(const platform::WindowMessage& message);

    const platform::Platform& facilities_;
    platform::Form& window_;
    MessageRecord record_;
    Answer answer_;
};

}  // namespace standins
