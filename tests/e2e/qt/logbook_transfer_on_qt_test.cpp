// The logbook transfer across processes on Linux: the real viewer on the Qt
// shell with the session-bus window services, the stand-in cluster site and
// the stand-in logbook as separate programs. A real double click on a grid
// row fills the logbook's input window (its record shows every message and
// keystroke as it arrived); without a logbook the start offer comes and
// nothing is sent; a hung logbook costs one time-out and the viewer goes on.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMessageBox>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "common/cp932.h"
#include "common/deployment.h"
#include "common/text.h"
#include "platform/posix/credential_store.h"
#include "platform/posix/http_client.h"
#include "platform/posix/media_control.h"
#include "platform/posix/tcp_stream.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "session_bus.h"
#include "tests/support/folder_environment_posix.h"
#include "tests/support/standin_site.h"
#include "tests/support/transfer_sequence.h"
#include "tools/standins/kit/message_record.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace {

using test_support::FolderEnvironment;

using platform::qt::FromQString;
using standins::RecordLine;

using Arrived = test_support::ReceivedText;
using test_support::TransferSequence;

// Each test gets a fresh folder, a site of its own and, where it asks for them, a logbook and a
// viewer. The spot and Zelk.INI must be in place before StartViewer, because the viewer reads both
// while starting. After that a test only clicks and then reads the logbook's record file, the one
// view it has into the other process.
class LogbookTransferOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("run")));
        // The runtime directory is for its owner alone, as the XDG rules demand. The variable is
        // set before the site or the logbook starts, because a child process takes its environment
        // at launch.
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", folder_.filePath(QStringLiteral("run")).toUtf8().constData(), 1);
        site_.setProgram(QStringLiteral(ZELK_STANDIN_SERVER));
        site_.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("7"),
                            QStringLiteral("--refresh"), QStringLiteral("0"), QStringLiteral("--traffic"), QStringLiteral("0")});
        site_.start();
        ASSERT_TRUE(site_.waitForStarted(10000));
        // The site's first output line is its base address. With port 0 the address is not known
        // beforehand, so nothing can be built from base_ until this line is complete.
        ASSERT_TRUE(qt_test::WaitUntil([this] { return site_.canReadLine(); }, 10000));
        base_ = QString::fromUtf8(site_.readLine()).trimmed();
    }
    void TearDown() override {
        // The viewer goes first because it was built on the shell, the window services and the
        // other facilities. The shell goes before the window services it was attached to, and the
        // child processes end last.
        app_.reset();
        qt_test::Settle();
        shell_.reset();
        windows_.reset();
        logbook_.reset();
        if (site_.state() != QProcess::NotRunning) {
            site_.kill();
            site_.waitForFinished(5000);
        }
    }

    std::string PathOf(const char* name) const { return folder_.filePath(QString::fromUtf8(name)).toStdString(); }

    // Zelk.INI: the cluster page to start on, and further lines.
    void WriteSettings(const std::string& more = {}) {
        // Binary mode keeps the CRLF line ends as written. The extra lines are appended byte for
        // byte, so a caller with Japanese text must pass it already in CP932. A second call
        // replaces the file.
        std::ofstream ini(PathOf("Zelk.INI"), std::ios::binary);
        ini << "[Zelkcfg]\r\nLastURL=" << (base_ + QStringLiteral("/cluster/ORVANE.HTML")).toStdString() << "\r\n"
            << "[WWWPOS]\r\nWWWPOSTop=0\r\nWWWPOSLeft=0\r\nWWWPOSWidth=14400\r\nWWWPOSHeight=9600\r\n"
            << more;
    }

    // A spot of our own on the site, so row 1 holds known cells.
    void PostSpot() {
        QUrlQuery fields;
        for (auto [key, value] : {std::pair{"serial", "900001"}, std::pair{"call", "JA1ZZZ/1"}, std::pair{"freq", "7025.0"},
                                  std::pair{"qth", "100110"}, std::pair{"qthname", "札幌市中央区"},
                                  std::pair{"qthname_en", "Sapporo"}, std::pair{"mode", "CW"},
                                  std::pair{"comments", "e2e"}, std::pair{"from", "JA1ZLK"}}) {
            fields.addQueryItem(QString::fromUtf8(key), QString::fromUtf8(value));
        }
        // Full encoding turns the Japanese place name into percent-escaped UTF-8, so the query
        // sent to the site is plain ASCII.
        ASSERT_TRUE(test_support::SiteControl(base_.toStdString(), "spot", fields.toString(QUrl::FullyEncoded).toStdString()));
    }

    void StartLogbook(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--record", PathOf("logbook.txt")};
        args.insert(args.end(), extra.begin(), extra.end());
        logbook_ = std::make_unique<bus_test::ChildProcess>(LOGBOOK_STANDIN_PATH, args, PathOf("logbook.log"));
        ASSERT_TRUE(logbook_->Started());
        // A running process is not yet a ready logbook. Its "start" line shows that it has got as
        // far as writing its record, so a double click sent later does not race its launch.
        ASSERT_TRUE(qt_test::WaitUntil([this] {
            const auto lines = standins::ReadRecord(PathOf("logbook.txt"));
            return !lines.empty() && lines[0].kind == "start";
        }, 20000));
    }

    void StartViewer() {
        // The window services must be on the session bus before the shell is attached to them.
        // Both must exist before the viewer, which receives them through the facilities.
        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        ASSERT_TRUE(windows_->OnBus());
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        environment_ = std::make_unique<FolderEnvironment>(FromQString(folder_.path()));
        const platform::Platform facilities{*shell_, *dialogs_, *environment_, clipboard_, *windows_, media_, credentials_, http_, tcp_};
        const std::u16string base = FromQString(base_);
        app_ = std::make_unique<viewer::ViewerApp>(facilities, common::DeploymentSettings{base, base + u"/orvane"});
        platform::Browser& browser = app_->MainWindow().brwWebBrowser;
        // The viewer sets its own handler in its constructor, so it is kept and called first.
        // pages_ therefore rises only after the viewer has dealt with the page. The wrapper goes
        // in before Start, or the first page could be missed.
        auto viewerHandler = browser.onDownloadComplete;
        browser.onDownloadComplete = [this, viewerHandler] {
            if (viewerHandler) viewerHandler();
            ++pages_;
        };
        ASSERT_TRUE(app_->Start());
        ASSERT_TRUE(qt_test::WaitUntil([this] { return pages_ >= 1; }, 45000));
    }

    platform::Grid& Grid() { return app_->MainWindow().MSFlexGrid1; }
    // Null when the grid's widget is not a table view; DoubleClickOurSpot checks this before using
    // it.
    QTableView* GridView() { return qobject_cast<QTableView*>(shell_->ControlWidget(Grid())); }

    // The row of our spot (found by its call), double-clicked with the mouse.
    void DoubleClickOurSpot() {
        // Row 0 is the heading, so the search starts at 1 and 0 can stand for "not found". If
        // several rows have the call, the last one is taken.
        int row = 0;
        for (int r = 1; r < Grid().Rows(); ++r) {
            if (Grid().TextMatrix(r, viewer::kColCall) == u"JA1ZZZ/1") row = r;
        }
        // A failed ASSERT here leaves only this helper, not the calling test, which goes on to its
        // own checks.
        ASSERT_GT(row, 0) << "our spot is not in the list";
        QTableView* view = GridView();
        ASSERT_NE(view, nullptr);
        // The view's model has no heading row: grid row 1 is model row 0. The rectangle is in
        // viewport coordinates, so the mouse events go to the viewport and not to the view itself.
        const QRect cell = view->visualRect(view->model()->index(row - 1, viewer::kColCall));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Both helpers read the record file anew at each call, so they can be polled. They split texts
    // from keys and so cannot show the order between the two.
    std::vector<Arrived> CopyData() { return test_support::CopyDataOf(standins::ReadRecord(PathOf("logbook.txt"))); }
    std::vector<std::vector<std::string>> Keys() { return test_support::KeysOf(standins::ReadRecord(PathOf("logbook.txt"))); }

    // Declared first and so destroyed last, after everything that may still use files in it.
    QTemporaryDir folder_;
    QProcess site_;
    QString base_;
    std::unique_ptr<bus_test::ChildProcess> logbook_;
    std::unique_ptr<platform::qt::QtWindowServices> windows_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<FolderEnvironment> environment_;
    platform::qt::QtClipboard clipboard_;
    // The fakesink discards the sound, so the test needs no audio device.
    platform::posix::PosixMediaControl media_{{"fakesink sync=true", "/dev/cdrom"}};
    // Must stay above http_, which takes it in its constructor.
    platform::posix::PlainWait httpWait_;
    platform::posix::CurlHttpClient http_{httpWait_};
    platform::posix::PosixTcpConnector tcp_;
    platform::posix::SecretServiceStore credentials_;
    std::unique_ptr<viewer::ViewerApp> app_;
    int pages_ = 0;
};

TEST_F(LogbookTransferOnQt, ADoubleClickOnARealRowFillsTheLogbooksInputWindow) {
    StartLogbook();
    PostSpot();
    WriteSettings();
    StartViewer();
    DoubleClickOurSpot();
    // The keys end the transfer, so once both are recorded the texts before them are there too.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return Keys().size() >= 2; }, 20000))
        << bus_test::ReadFile(PathOf("logbook.txt"));
    // The site's 7025.0 kHz is divided by 1000 and sent as "7.0250" MHz. The place name is
    // compared as CP932 bytes, and an empty field is still sent, as an empty text.
    EXPECT_EQ(CopyData(), TransferSequence({{196609, "JA1ZZZ/1"}, {6, "7.0250"}, {12, common::EncodeCp932(u"札幌市中央区")},
                                    {13, ""}, {7, "CW"}, {8, "100110"}}));
    EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
    EXPECT_EQ(app_->Bridge().LastFill(), viewer::FillOutcome::Finished);
}

// The code-check finish, transfer after transfer: each one whole and in
// order (the check only after Alt+D and Down, then Alt+T), read from the
// record as soon as the double click has been handled.
TEST_F(LogbookTransferOnQt, EveryCodeCheckTransferInARowIsWhole) {
    StartLogbook();
    PostSpot();
    WriteSettings("[HLcodeCHKwindow]\r\nCodeCheck=1\r\n");
    StartViewer();
    std::vector<std::string> one;
    for (const Arrived& text : TransferSequence({{196609, "JA1ZZZ/1"}, {6, "7.0250"}, {12, common::EncodeCp932(u"札幌市中央区")},
                                                 {13, ""}, {7, "CW"}, {8, "100110"}})) {
        one.push_back("copydata " + std::to_string(text.tag) + " " + standins::Hex(text.bytes));
    }
    // These lines follow the texts. "copydata 19 " ends in a blank because its text is empty and
    // nothing follows the tag; trimming it would break the comparison.
    for (const char* line : {"key 68 4", "key 40 0", "copydata 19 ", "key 84 4"}) one.push_back(line);
    // Puts texts and keys into one list in the order of arrival, which CopyData and Keys cannot
    // show. Other record lines, such as "start", are left out.
    const auto seen = [this] {
        std::vector<std::string> lines;
        for (const RecordLine& line : standins::ReadRecord(PathOf("logbook.txt"))) {
            if (line.kind == "copydata") lines.push_back("copydata " + line.fields[0] + " " + standins::Hex(line.Bytes()));
            if (line.kind == "key") lines.push_back("key " + line.fields[0] + " " + line.fields[1]);
        }
        return lines;
    };
    std::vector<std::string> expected;
    for (int transfer = 1; transfer <= 4; ++transfer) {
        SCOPED_TRACE("transfer " + std::to_string(transfer));
        DoubleClickOurSpot();
        EXPECT_EQ(app_->Bridge().LastFill(), viewer::FillOutcome::Finished);
        // The record only grows, so the expectation grows with it: after transfer 3 it must hold
        // exactly three copies of the block. A lost, doubled or late line shows up in the transfer
        // where it happens.
        expected.insert(expected.end(), one.begin(), one.end());
        ASSERT_EQ(seen(), expected);
    }
}

TEST_F(LogbookTransferOnQt, WithoutALogbookTheStartOfferComesAndNothingIsSent) {
    // Here the viewer launches the logbook, so the test cannot pass --record. The record's path
    // travels through the environment the new process inherits.
    setenv("HAMLOG_STANDIN_RECORD", PathOf("logbook.txt").c_str(), 1);
    PostSpot();
    // The settings file is in CP932, as the viewer reads it.
    WriteSettings(common::EncodeCp932(u"[HAMLOGpos]\r\nHAMLOGの場所=" + common::FromUtf8(LOGBOOK_STANDIN_PATH) + u"\r\n"));
    StartViewer();
    // The offer is a real message box: answered Yes when it shows (any other
    // box is closed and fails the test below).
    std::vector<std::u16string> boxes;
    // The box holds up the double click until it is answered, so the answer has to come from a
    // timer that fires while the box is open.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->buttons().isEmpty()) return;
        boxes.push_back(FromQString(box->text()));
        // The first button is the fallback for a box without a Yes button, so that an unexpected
        // box cannot block the test for ever.
        QAbstractButton* chosen = box->buttons().front();
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QMessageBox::YesRole) chosen = button;
        }
        chosen->click();
    });
    answer.start(100);
    DoubleClickOurSpot();
    answer.stop();
    unsetenv("HAMLOG_STANDIN_RECORD");
    EXPECT_EQ(boxes, std::vector<std::u16string>{u"Turbo HAMLOG/Winが起動していません。\r\nここで起動しますか？"});
    // The logbook starts with its switch; the transfer has gone nowhere.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return !standins::ReadRecord(PathOf("logbook.txt")).empty(); }, 20000));
    const auto lines = standins::ReadRecord(PathOf("logbook.txt"));
    EXPECT_EQ(lines[0].kind, "start");
    EXPECT_EQ(lines[0].fields.back(), "-iforZelk");
    // The condition never holds, so this waits out the whole second and gives a stray text time to
    // arrive before the record is checked.
    qt_test::WaitUntil([] { return false; }, 1000);
    EXPECT_TRUE(CopyData().empty());
    // The started logbook is found by the next double click.
    DoubleClickOurSpot();
    EXPECT_TRUE(qt_test::WaitUntil([this] { return Keys().size() >= 2; }, 20000));
    // The fixture did not start this logbook and holds no process for it, so it is asked to close
    // through its window.
    const auto window = windows_->FindWindowByClass(u"TThwin");
    if (window != 0) windows_->PostClose(window);
}

TEST_F(LogbookTransferOnQt, AHungLogbookCostsOneTimeOutAndTheViewerGoesOn) {
    StartLogbook({"--hang", "20"});
    PostSpot();
    WriteSettings();
    StartViewer();
    // The clock covers the whole double click, since the transfer runs while the click is being
    // handled. The 3000 ms on top of the time-out leave room for the rest of that work.
    const auto started = std::chrono::steady_clock::now();
    DoubleClickOurSpot();
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_LT(took, std::chrono::milliseconds(platform::kSendTimeoutMs + 3000));
    EXPECT_EQ(app_->Bridge().LastFill(), viewer::FillOutcome::NoAnswer);
    // The first text reaches the record but gets no answer, and the transfer stops there: no
    // second text and no keys follow.
    EXPECT_EQ(CopyData().size(), 1u);
    EXPECT_TRUE(Keys().empty());
    // The viewer still answers its user: a click selects another row.
    const int other = Grid().Row() == 1 ? 2 : 1;
    QTableView* view = GridView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(other - 1, 1)).center());
    EXPECT_TRUE(qt_test::WaitUntil([this, other] { return Grid().Row() == other; }, 5000));
}

}  // namespace
