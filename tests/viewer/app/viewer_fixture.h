#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/sender_contract.h"
#include "common/text.h"
#include "platform/headless/platform.h"
#include "tests/support/name_of_case.h"
#include "tests/support/program_folder.h"
#include "tests/support/spot_rows.h"
#include "tests/support/transfer_sequence.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/main_window/sub_window.h"
#include "viewer/app/viewer_app.h"

namespace shell_test {

inline const common::DeploymentSettings kDeployment{u"http://orvane.test", u"http://spot.orvane.test/orvane"};
inline const std::u16string kSite = u"http://orvane.test";
inline const std::u16string kClusterPage = kSite + u"/cluster/ORVANE.HTML";
inline const std::u16string kEnglishPage = kSite + u"/cluster/ORVANEENG.HTML";
inline const std::u16string kIndexPage = kSite + u"/cluster/INDEX.HTML";

// One spot record of a list page as the site writes it.
inline std::u16string SpotRow(long long serial, std::u16string_view remarks = u"tnx") {
    return test_support::SpotRow({.serial = serial,
                                  .time = u"12:" + common::FormatNumber(static_cast<double>(serial % 60), u"00"),
                                  .call = u"ja" + common::ToText(serial),
                                  .remarks = std::u16string(remarks),
                                  .from = u"jh1xyz"});
}

inline std::u16string AnnouncementRow(long long serial, std::u16string_view message) {
    return test_support::AnnouncementRow(serial, u"11:00", message);
}

// A list page with one record per serial, in the order given.
inline std::u16string ListPage(const std::vector<long long>& serials) {
    std::u16string page = u"<TABLE>\n";
    for (long long serial : serials) page += SpotRow(serial);
    return page + u"</TABLE>\n";
}

// Serials from `newest` down, `count` of them.
inline std::vector<long long> Serials(long long newest, int count) {
    std::vector<long long> serials;
    for (int i = 0; i < count; ++i) serials.push_back(newest - i);
    return serials;
}

using test_support::NameOfCase;

using RecordedText = test_support::ReceivedText;

// A whole viewer on the headless facilities, in a folder of its own.
class ViewerTest : public ::testing::Test {
protected:
    ViewerTest() : folder_("zelk-shell-", u"Zelk.INI") {
        hp.environment.programFolder = folder_.Text();
        hp.web.SetPage(kSite, {u"Orvane TOP", u"<P>top page</P>"});
    }
    ~ViewerTest() override { app.reset(); }

    void Store(std::u16string_view section, std::u16string_view key, std::u16string_view value) { folder_.Store(section, key, value); }
    std::optional<std::u16string> Stored(std::u16string_view section, std::u16string_view key) const {
        return folder_.Stored(section, key);
    }

    // A list page the scripted web serves (a test changes it between loads).
    void ServePage(const std::u16string& address, std::u16string body, std::u16string title = u"Orvane") {
        hp.web.SetPage(address, {std::move(title), std::move(body)});
    }

    bool StartViewer(std::u16string commandLine = {}) {
        hp.environment.commandLine = std::move(commandLine);
        app = std::make_unique<viewer::ViewerApp>(hp.Bundle(), kDeployment);
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }

    // The main browser opens the address and the page settles.
    void Browse(const std::u16string& address) {
        Main().brwWebBrowser.Navigate(address);
        hp.shell.DoEvents();
    }

    // The list page {12, 11, 10} once more, with row 2 (serial 11) giving
    // these tagged fields their own text ({u"QTH", u"1A23"}), as the site
    // would list it; the list shows it in page order.
    void ShowRow2With(const std::vector<std::pair<std::u16string, std::u16string>>& fields) {
        std::u16string row = SpotRow(11);
        for (const auto& [tag, text] : fields) {
            const std::u16string open = u"<" + tag + u">";
            const std::size_t from = row.find(open) + open.size();
            row.replace(from, row.find(u"</" + tag + u">", from) - from, text);
        }
        ServePage(kClusterPage, u"<TABLE>\n" + SpotRow(12) + row + SpotRow(10) + u"</TABLE>\n");
        Browse(kClusterPage);
    }

    viewer::frmBrowser& Main() { return app->MainWindow(); }
    platform::Grid& Grid() { return Main().MSFlexGrid1; }

    // A window titled as the sender is, for CloseSender to find.
    platform::WindowHandle OpenSender() {
        return hp.windows.RegisterWindow(u"QuilletForm", std::u16string(common::kSenderWindowTitle));
    }
    std::size_t ClosesPostedTo(platform::WindowHandle window) const {
        std::size_t count = 0;
        for (platform::WindowHandle closed : hp.windows.PostedCloses()) count += closed == window ? 1 : 0;
        return count;
    }

    // A running logbook of this version: its window records each copy-data
    // text (tag and bytes as received) and answers with its own handle, as
    // its input window.
    platform::WindowHandle RunLogbook(platform::FileVersion version = {5, 0, 1, 0}) {
        const std::u16string path = u"C:\\HAMLOG\\HAMLOGW.EXE";
        hp.windows.SetFileVersion(path, version);
        logbookWindow = hp.windows.RegisterWindow(
            u"TThwin", u"Turbo HAMLOG",
            [this](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
                if (m.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
                logbookTexts.push_back(RecordedText{static_cast<std::int64_t>(m.copyData.tag), m.copyData.bytes});
                return static_cast<std::int64_t>(logbookWindow);
            },
            path);
        return logbookWindow;
    }
    platform::WindowHandle logbookWindow = 0;
    std::vector<RecordedText> logbookTexts;

    const std::filesystem::path& Folder() const { return folder_.Path(); }

    platform::headless::HeadlessPlatform hp;
    std::unique_ptr<viewer::ViewerApp> app;

private:
    test_support::ProgramFolder folder_;
};

}  // namespace shell_test
