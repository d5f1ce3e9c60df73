#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/copy_data.h"
#include "platform/headless/platform.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"
#include "sender/spot_posting.h"
#include "tests/support/temp_folder.h"
#include "tests/support/name_of_case.h"
#include "tests/support/program_folder.h"

namespace sender_test {

inline constexpr std::u16string_view kSiteLine = u"http://spot.orvane.test/orvane=6=0";

using test_support::NameOfCase;

// The posting collaborator, recording what the window asked of it.
struct RecordingPosting : sender::SpotPosting {
    int posts = 0, deletes = 0, prefills = 0, resets = 0, cancels = 0;
    bool prefillSucceeds = true;
    std::u16string prefilledPassword;  // put into the own-location field by the prefill
    sender::QuilletForm* form = nullptr;

    void PostSpot() override { ++posts; }
    void DeleteSpot() override { ++deletes; }
    bool PrefillRelayPassword() override {
        ++prefills;
        if (prefillSucceeds && form != nullptr) form->Text8.SetText(prefilledPassword);
        return prefillSucceeds;
    }
    void ResetButtons() override { ++resets; }
    void CancelTransfer() override { ++cancels; }
};

// A whole sender on the headless facilities, in a folder of its own.
class SenderTest : public ::testing::Test {
protected:
    SenderTest() : folder_("zelk-settings-", u"QUILLETcfg.ini") { hp.environment.programFolder = folder_.Text(); }
    ~SenderTest() override { app.reset(); }

    void Store(std::u16string_view section, std::u16string_view key, std::u16string_view value) { folder_.Store(section, key, value); }
    std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) const {
        return folder_.Stored(section, key);
    }
    // Own call, location and site password as a user who posted before has them.
    void StoreOwnData(std::u16string_view call = u"JA1ZZZ", std::u16string_view qth = u"1001",
                      std::u16string_view password = u"secret1") {
        Store(u"MyInfo", u"MyCall", call);
        Store(u"MyInfo", u"MyQTH", qth);
        hp.credentials.entries[std::u16string(sender::kPasswordEntry)] = std::u16string(password);
    }

    bool StartSender(std::u16string_view commandLine = kSiteLine, common::BuildVersion version = {1, 5, 10}) {
        hp.environment.commandLine = std::u16string(commandLine);
        app = std::make_unique<sender::SenderApp>(
            hp.Bundle(), version, common::BuiltInSenderDeployment(),
            [this](sender::QuilletForm& form, sender::SenderState&, const platform::Platform&, const common::SenderDeployment&) {
                auto recording = std::make_unique<RecordingPosting>(posting);
                recording->form = &form;
                postingInUse = recording.get();
                return recording;
            });
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }
    // The program is gone: its instance name is free for the next start.
    void EndSender() {
        app.reset();
        hp.environment.runningInstances.erase(std::u16string(sender::kSenderIdentity.instanceName));
    }

    sender::QuilletForm& Form() { return app->MainWindow(); }
    sender::SenderState& State() { return app->State(); }
    void Type(std::u16string_view text) { hp.driver.Type(Form(), text); }
    void Press(int keyCode, int shift = 0) { hp.driver.PressKey(Form(), keyCode, shift); }
    void TypeInto(platform::TextBox& box, std::u16string_view text) {
        hp.driver.Focus(box);
        Type(text);
    }

    const std::filesystem::path& Folder() const { return folder_.Path(); }
    // QUILLETcfg.ini as it lies on disk (empty when there is none).
    std::string SettingsFileBytes() const { return test_support::ReadBytes(folder_.Path() / "QUILLETcfg.ini"); }

    platform::headless::HeadlessPlatform hp;
    // What the next sender's posting starts with, and the one in use.
    RecordingPosting posting;
    RecordingPosting* postingInUse = nullptr;
    std::unique_ptr<sender::SenderApp> app;

private:
    test_support::ProgramFolder folder_;
};

// A logbook on the headless bus: window class "TThwin", an executable with
// a version resource, and an input window whose fields it sends back, as
// CopyDataText, to whoever requests them (tag 100 + field number).
class HeadlessLogbook {
public:
    HeadlessLogbook(platform::headless::HeadlessWindowBus& bus, platform::FileVersion version) : bus_(bus) {
        const std::u16string path = u"C:\\HAMLOG\\HAMLOGW.EXE";
        bus_.SetFileVersion(path, version);
        window_ = bus_.RegisterWindow(
            u"TThwin", u"Turbo HAMLOG/Win",
            [this](const platform::WindowMessage& message) -> std::optional<std::int64_t> {
                if (message.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
                requests.push_back(static_cast<std::uint32_t>(message.copyData.tag));
                const int number = static_cast<int>(message.copyData.tag) - 100;
                std::string bytes;
                if (const auto rawAnswer = raw.find(number); rawAnswer != raw.end()) {
                    bytes = rawAnswer->second;
                } else if (const auto field = fields.find(number); field != fields.end()) {
                    bytes = platform::ToCopyDataMessage(window_, common::BuildCopyDataText(0, field->second, common::ByteCountRule::Bytes))
                                .bytes;
                } else {
                    return 0;  // a field the test left out is not answered
                }
                bus_.SendCopyData(message.copyData.from, platform::CopyDataMessage{window_, 0, std::move(bytes)});
                return 1;
            },
            path);
    }
    // The raw bytes of one answer, for answers the CopyDataText form would trim.
    void AnswerRaw(int field, std::string bytes) { raw[field] = std::move(bytes); }

    platform::WindowHandle Window() const { return window_; }
    std::map<int, std::u16string> fields;  // field number -> text in the input window
    std::map<int, std::string> raw;
    std::vector<std::uint32_t> requests;

private:
    platform::headless::HeadlessWindowBus& bus_;
    platform::WindowHandle window_ = 0;
};

}  // namespace sender_test
