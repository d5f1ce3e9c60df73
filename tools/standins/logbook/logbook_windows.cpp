/*
 * Runs a logbook made of two forms that share one message handler and one key handler. Loading the
 * main form starts the record, shows the input form and hooks both windows to Receive, which
 * records a copy-data message before acting on its tag. A request reads a field box and sends its
 * text back; a field message fills a box. A request therefore returns whatever the box holds at
 * that moment, be it a preset or the last text received.
 */
#include "tools/standins/logbook/logbook_windows.h"

#include <chrono>
#include <thread>

#include "common/copy_data.h"
#include "common/text.h"
#include "tools/standins/kit/copy_data_inbox.h"

namespace standins {

namespace {

// The field a field message fills: the call-sign tags carry a flag above the field number.
constexpr std::uint64_t kCallSignFlag = 0x30000;
// The range ends at field 15, so field 19 can be filled but not asked for: tag 119 is handled as a
// field message and finds no box.
constexpr std::uint64_t kFirstRequest = 100;
constexpr std::uint64_t kLastRequest = 115;

// Modifiers come in a fixed order, as in "Ctrl+Shift+A". Letter and digit key codes equal their
// characters; other unnamed codes show as decimal numbers.
std::u16string KeyName(int keyCode, int shift) {
    std::u16string name;
    if (shift & platform::kCtrlMask) name += u"Ctrl+";
    if (shift & platform::kAltMask) name += u"Alt+";
    if (shift & platform::kShiftMask) name += u"Shift+";
    if (keyCode == platform::keys::kDown) return name + u"Down";
    if (keyCode == platform::keys::kUp) return name + u"Up";
    if (keyCode == platform::keys::kReturn) return name + u"Enter";
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9')) return name + static_cast<char16_t>(keyCode);
    return name + common::FromUtf8(std::to_string(keyCode));
}

std::string VersionText(const platform::FileVersion& v) {
    return std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.build);
}

}  // namespace

// keys writes a caption to lblKeys while it is being constructed, so lblKeys must stay declared
// before it.
frmInput::frmInput(platform::Shell& shell) : Form(shell, u"frmInput"), lblKeys(*this, u"lblKeys"), keys(lblKeys) {
    SetCaption(u"HAMLOG 入力 (stand-in)");
    Move(600, 600, 7800, 5400);
    SetKeyPreview(true);
    int row = 0;
    for (int field : kLogbookFields) {
        // Nine rows to a column: field 19 is row 16, so it lands in column 1 at top 120 + 7 * 420
        // = 3060.
        const int column = row < 9 ? 0 : 1;
        const int top = 120 + (row % 9) * 420;
        auto label = std::make_unique<platform::Label>(*this, u"lblField", common::FromUtf8(std::to_string(field)), field);
        label->Move(120 + column * 3840, top + 40, 420, 300);
        // The control index is the field number, not the row, because FieldBox searches by it.
        auto box = std::make_unique<platform::TextBox>(*this, u"txtField", field);
        box->Move(560 + column * 3840, top, 3120, 330);
        box->SetLocked(true);
        box->SetTabIndex(row);
        lblField.push_back(std::move(label));
        txtField.push_back(std::move(box));
        ++row;
    }
    lblKeys.Move(120, 3960, 7400, 300);
}

platform::TextBox* frmInput::FieldBox(int field) {
    for (auto& box : txtField) {
        if (box->Index() == field) return box.get();
    }
    return nullptr;
}

// Holds facilities and options by reference, so both must outlive the form. Presets for fields
// without a box are dropped.
frmLogbook::frmLogbook(const platform::Platform& facilities, const LogbookOptions& options)
    : Form(facilities.shell, u"frmLogbook"),
      lblVersion(*this, u"lblVersion"),
      lblLast(*this, u"lblLast"),
      facilities_(facilities),
      options_(options),
      record_(options.recordPath),
      input_(facilities.shell) {
    SetCaption(u"Turbo HAMLOG stand-in " + common::FromUtf8(VersionText(options.version)));
    Move(300, 300, 6000, 1800);
    SetKeyPreview(true);
    lblVersion.Move(120, 120, 5600, 300);
    lblVersion.SetCaption(u"Version " + common::FromUtf8(VersionText(options.version)) + u"  (" +
                          common::FromUtf8(options.switches) + u")");
    lblLast.Move(120, 540, 5600, 300);
    for (const auto& [field, text] : options.presets) {
        if (platform::TextBox* box = input_.FieldBox(field)) box->SetText(text);
    }
    // The start line is written before the hooks go in, so it precedes the messages they record.
    onLoad = [this] {
        facilities_.windows.RegisterProgramVersion(options_.version);
        record_.Start(VersionText(options_.version), options_.switches);
        input_.Show();
        // Both windows take the logbook's messages; which one a peer finds by class does not matter.
        for (platform::Form* form : {static_cast<platform::Form*>(this), static_cast<platform::Form*>(&input_)}) {
            facilities_.windows.InstallMessageHook(facilities_.shell.WindowOf(*form),
                                                   [this](const platform::WindowMessage& m) { return Receive(m); });
        }
    };
    onKeyDown = [this](int& keyCode, int shift) { KeyDown(keyCode, shift); };
    input_.onKeyDown = [this](int& keyCode, int shift) { KeyDown(keyCode, shift); };
    // Closing the input window leaves the logbook running; closing the main window ends it.
    input_.onQueryUnload = [this](bool& cancel, platform::UnloadReason reason) {
        // Hiding keeps the boxes and the hook, so field messages and requests still work
        // afterwards.
        if (reason == platform::UnloadReason::CloseBox && IsLoaded()) {
            cancel = true;
            input_.Hide();
        }
    };
    // The hooks capture this form, so they come off both windows before the input form is
    // unloaded.
    onUnload = [this](bool&) {
        for (platform::Form* form : {static_cast<platform::Form*>(this), static_cast<platform::Form*>(&input_)}) {
            facilities_.windows.RemoveMessageHook(facilities_.shell.WindowOf(*form));
        }
        input_.Unload();
    };
}

frmLogbook::~frmLogbook() = default;

std::optional<std::int64_t> frmLogbook::Receive(const platform::WindowMessage& message) {
    if (message.kind == platform::WindowMessage::Kind::Close) {
        record_.Close();
        return std::nullopt;  // the window closes as usual
    }
    if (message.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
    const platform::CopyDataMessage& data = message.copyData;
    record_.CopyData(data.tag, data.bytes);
    // The message is already in the record when the wait begins, and it is handled normally
    // afterwards.
    if (options_.hangSeconds > 0 && (!options_.hangTag || *options_.hangTag == data.tag)) {
        // The hang switch: the program stops answering, as a hung logbook does.
        std::this_thread::sleep_for(std::chrono::seconds(options_.hangSeconds));
    }
    const std::u16string text = TextAsReceived(data.bytes);
    const std::uint64_t tag = data.tag;
    if (tag >= kFirstRequest && tag <= kLastRequest) {
        const platform::TextBox* box = input_.FieldBox(static_cast<int>(tag - kFirstRequest));
        // The answer reuses the request's tag and names the main window as sender, whichever
        // window was asked.
        const platform::CopyDataMessage answer = platform::ToCopyDataMessage(
            facilities_.shell.WindowOf(*this),
            common::BuildCopyDataText(static_cast<std::uint32_t>(tag), box != nullptr ? box->Text() : u"", common::ByteCountRule::Bytes));
        // The answer is in the asker's hands before its request returns.
        const auto result = facilities_.windows.SendCopyData(data.from, answer);
        record_.Sent(answer.tag, result, answer.bytes);
        lblLast.SetCaption(u"request " + common::FromUtf8(std::to_string(tag)));
        return 1;
    }
    const std::uint64_t field = tag & ~kCallSignFlag;
    // The flag is accepted for fields 0 and 1 alone: 0x30001 becomes field 1 and fills it, while
    // 0x30005 becomes field 5, differs from its tag and is refused. A refused tag changes no box
    // and returns 0.
    if (platform::TextBox* box = input_.FieldBox(static_cast<int>(field)); box != nullptr && (tag == field || field <= 1)) {
        box->SetText(text);
        lblLast.SetCaption(u"field " + common::FromUtf8(std::to_string(tag)) + u": " + text);
        // The keystrokes that follow go to the input window.
        return static_cast<std::int64_t>(facilities_.shell.WindowOf(input_));
    }
    return 0;
}

void frmLogbook::KeyDown(int keyCode, int shift) {
    // A modifier pressed alone is skipped; it appears in the shift mask of the key pressed with
    // it.
    if (keyCode == platform::keys::kMenu || keyCode == platform::keys::kShift || keyCode == platform::keys::kControl) return;
    record_.Key(keyCode, shift);
    input_.keys.Add(KeyName(keyCode, shift));
}

}  // namespace standins
