#pragma once

// The stand-in logbook's two windows: the main window (class "TThwin") and
// the input window that shows the fields as they arrive. Both take the same
// messages: a field message puts its text into the field, exactly the bytes
// that came, and answers with the input window's handle; a request (100 + field) is answered, before it
// returns, by a copy-data text of that field to the window that asked.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/platform.h"
#include "tools/standins/kit/key_label.h"
#include "tools/standins/kit/message_record.h"

namespace standins {

// The fields the input window shows: 0 to 15 and 19.
inline constexpr std::array<int, 17> kLogbookFields = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19};

struct LogbookOptions {
    platform::FileVersion version{5, 0, 1, 0};
    std::string recordPath;
    std::vector<std::pair<int, std::u16string>> presets;  // field number, text
    int hangSeconds = 0;  // > 0: every copy-data message blocks the program that long
    std::optional<std::uint64_t> hangTag;  // only the messages with this tag block
    std::string switches; // the command line it was started with, for the record
};

class frmInput : public platform::Form {
public:
    explicit frmInput(platform::Shell& shell);
    std::vector<std::unique_ptr<platform::Label>> lblField;
    std::vector<std::unique_ptr<platform::TextBox>> txtField;
    platform::Label lblKeys;
    KeyLabel keys;  // what lblKeys shows
    platform::TextBox* FieldBox(int field);
};

class frmLogbook : public platform::Form {
public:
    frmLogbook(const platform::Platform& facilities, const LogbookOptions& options);
    ~frmLogbook() override;
    platform::Label lblVersion;
    platform::Label lblLast;
    // The input window (a test presses keys in it and reads its fields).
    frmInput& Input() { return input_; }

private:
    std::optional<std::int64_t> Receive(const platform::WindowMessage& message);
    void KeyDown(int keyCode, int shift);

    const platform::Platform& facilities_;
    const LogbookOptions& options_;
    MessageRecord record_;
    frmInput input_;
};

}  // namespace standins
