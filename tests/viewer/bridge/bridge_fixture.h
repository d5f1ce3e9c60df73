#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/text.h"
#include "platform/headless/platform.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transfer_sequence.h"
#include "viewer/feed/spot_record.h"

namespace bridge_test {

// The roadside-station fixtures: nine real stations in file order, and the
// whole list of 1,145.
inline std::u16string DataFile(std::string_view name) {
    return common::FromUtf8((std::filesystem::path(BRIDGE_DATA_DIR) / name).generic_string());
}
inline std::u16string SampleStations() { return DataFile("michi_no_eki_sample.MCSV"); }
inline std::u16string AllStations() { return DataFile("michi_no_eki_all.MCSV"); }

using Received = test_support::ReceivedText;

// The fields of a row the transfer takes, in the order the tables list them.
struct RowFields {
    std::u16string frequency;
    std::u16string call;
    std::u16string code;
    std::u16string mode;
    std::u16string locationName;
};
// The record a grid row with these fields shows.
inline viewer::SpotRecord Shown(const RowFields& row) {
    viewer::SpotRecord spot;
    spot.frequency = row.frequency;
    spot.call = row.call;
    spot.locationCode = row.code;
    spot.mode = row.mode;
    spot.locationName = row.locationName;
    return spot;
}

// Expected messages: CP932 bytes of the text.
inline Received Sent(std::int64_t tag, std::u16string_view text = {}) { return Received{tag, common::EncodeCp932(text)}; }

// A logbook on the headless bus: the main window "TThwin" records every
// copy-data text and answers with its input window (tag 19: with its code
// check window), as the logbook does.
struct HeadlessLogbook {
    explicit HeadlessLogbook(platform::headless::HeadlessWindowBus& windows) : bus(windows) {
        input = bus.RegisterWindow(u"TThinput", u"HAMLOG 入力");
        codeCheck = bus.RegisterWindow(u"TTcode", u"HAMLOG コードチェック");
        main = bus.RegisterWindow(u"TThwin", u"Turbo HAMLOG/Win", [this](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
            received.push_back(Received{static_cast<std::int64_t>(m.copyData.tag), m.copyData.bytes});
            return static_cast<std::int64_t>(m.copyData.tag == 19 ? codeCheck : input);
        });
    }
    // The titles brought to the front, in order.
    std::vector<std::u16string> Fronts() const {
        std::vector<std::u16string> titles;
        for (const auto& f : bus.FrontRequests()) titles.push_back(f.title);
        return titles;
    }
    // Each keystroke with the title of the window in front when it was sent:
    // "HAMLOG 入力 Alt+D".
    std::vector<std::u16string> Keys() const {
        std::vector<std::u16string> typed;
        for (const auto& k : bus.Keystrokes()) {
            for (const auto& key : k.keys) {
                std::u16string name = key.keyCode == platform::keys::kDown ? u"Down" : std::u16string(1, static_cast<char16_t>(key.keyCode));
                if (key.shift == platform::kAltMask) name = u"Alt+" + name;
                typed.push_back(bus.WindowTitle(k.front).value_or(u"?") + u" " + name);
            }
        }
        return typed;
    }

    platform::headless::HeadlessWindowBus& bus;
    platform::WindowHandle main = 0;
    platform::WindowHandle input = 0;
    platform::WindowHandle codeCheck = 0;
    std::vector<Received> received;
};

}  // namespace bridge_test
