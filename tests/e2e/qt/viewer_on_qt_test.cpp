// The real viewer on the Qt shell with QtWebEngine, against the stand-in
// cluster site: the first page fills the Last-N grid, a later page with new
// spots colours them, the English page hides two columns, an announcement
// pops up once, and the Last-N frame starts in its resting colours. The
// checks read the models and what the widgets were given (the frame's colours
// also in its drawn pixels); one screenshot is kept in the build tree.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/posix/http_client.h"
#include "platform/posix/media_control.h"
#include "platform/posix/tcp_stream.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "tests/support/folder_environment_posix.h"
#include "tests/support/standin_site.h"
#include "tests/support/wav_file.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/main_window/sub_window.h"
#include "viewer/app/viewer_app.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/tolp_msg.h"

namespace {

using test_support::FolderEnvironment;

using platform::RgbColor;
using platform::qt::FromQString;
using platform::qt::ToQString;

constexpr platform::Color kNewBack = RgbColor(0xD9, 0xFF, 0xD9);
constexpr platform::Color kNewText = RgbColor(0xFF, 0x00, 0x00);
constexpr platform::Color kOldText = RgbColor(0x00, 0x00, 0xFF);
constexpr int kCallColumn = 2;
constexpr int kQthColumn = 4;
constexpr int kRemarksColumn = 6;

struct Window {
    int left, top, width, height;  // twips
};

class ViewerOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(folder_.isValid());
        // A runtime folder of our own: the single-instance lock of a demo or
        // of a parallel test is not ours.
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("run")));
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", folder_.filePath(QStringLiteral("run")).toUtf8().constData(), 1);

        site_.setProgram(QStringLiteral(ZELK_STANDIN_SERVER));
        site_.setArguments({QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--seed"), QStringLiteral("7"),
                            QStringLiteral("--refresh"), QStringLiteral("0"), QStringLiteral("--traffic"), QStringLiteral("0")});
        site_.setProcessChannelMode(QProcess::SeparateChannels);
        site_.start();
        ASSERT_TRUE(site_.waitForStarted(10000));
        ASSERT_TRUE(qt_test::WaitUntil([this] { return site_.canReadLine(); }, 10000)) << "the stand-in site printed no address";
        base_ = QString::fromUtf8(site_.readLine()).trimmed();
        ASSERT_TRUE(base_.startsWith(QStringLiteral("http://"))) << base_.toStdString();
    }

    void TearDown() override {
        app_.reset();
        qt_test::Settle();
        shell_.reset();
        if (site_.state() != QProcess::NotRunning) {
            // Killed: it keeps nothing worth a clean stop (and started this
            // way it did not end on SIGTERM within 5 s).
            site_.kill();
            site_.waitForFinished(5000);
        }
    }

    // Zelk.INI as a user's would read: the start page and the window's place.
    // `more` are further lines of the file.
    void WriteSettings(const QString& startPath, Window window, const std::string& more = {}) {
        std::ofstream ini(folder_.filePath(QStringLiteral("Zelk.INI")).toStdString(), std::ios::binary);
        ini << "[Zelkcfg]\r\nLastURL=" << (base_ + startPath).toStdString() << "\r\n"
            << "[WWWPOS]\r\nWWWPOSTop=" << window.top << "\r\nWWWPOSLeft=" << window.left << "\r\nWWWPOSWidth=" << window.width
            << "\r\nWWWPOSHeight=" << window.height << "\r\n" << more;
    }

    void StartViewer() {
        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        environment_ = std::make_unique<FolderEnvironment>(FromQString(folder_.path()), environmentCommandLine_);
        const platform::Platform facilities{*shell_, *dialogs_, *environment_, clipboard_, *windows_, media_, credentials_, http_, tcp_};
        const std::u16string base = FromQString(base_);
        app_ = std::make_unique<viewer::ViewerApp>(facilities, common::DeploymentSettings{base, base + u"/orvane"});
        // Count the completed pages, after the viewer's own handler has run.
        platform::Browser& browser = Main().brwWebBrowser;
        auto viewerHandler = browser.onDownloadComplete;
        browser.onDownloadComplete = [this, viewerHandler] {
            if (viewerHandler) viewerHandler();
            ++completedPages_;
        };
        ASSERT_TRUE(app_->Start());
    }

    viewer::frmBrowser& Main() { return app_->MainWindow(); }
    platform::Grid& Grid() { return Main().MSFlexGrid1; }

    void WaitForPages(int count) {
        ASSERT_TRUE(qt_test::WaitUntil([&] { return completedPages_ >= count; }, 45000))
            << "page " << count << " did not complete; " << completedPages_ << " did";
    }

    void ReloadAndWait() {
        const int next = completedPages_ + 1;
        Main().reload.DispatchClick();
        WaitForPages(next);
    }

    // A control request to the stand-in site; its plain-text answer.
    QString Control(const QString& action, const QUrlQuery& fields) {
        const std::optional<std::string> answer =
            test_support::SiteControl(base_.toStdString(), action.toStdString(), fields.toString(QUrl::FullyEncoded).toStdString());
        EXPECT_TRUE(answer.has_value()) << action.toStdString();
        return QString::fromStdString(answer.value_or(""));
    }

    QString PostSpot(const QString& call, const QString& freq) {
        QUrlQuery fields;
        fields.addQueryItem(QStringLiteral("call"), call);
        fields.addQueryItem(QStringLiteral("freq"), freq);
        fields.addQueryItem(QStringLiteral("qth"), QStringLiteral("100110"));
        fields.addQueryItem(QStringLiteral("qthname"), QStringLiteral("札幌市中央区"));
        fields.addQueryItem(QStringLiteral("qthname_en"), QStringLiteral("Sapporo"));
        fields.addQueryItem(QStringLiteral("mode"), QStringLiteral("CW"));
        fields.addQueryItem(QStringLiteral("comments"), QStringLiteral("test"));
        fields.addQueryItem(QStringLiteral("from"), QStringLiteral("JA1ZLK"));
        return Control(QStringLiteral("spot"), fields);
    }

    QTableView* GridView() const { return qobject_cast<QTableView*>(shell_->ControlWidget(app_->MainWindow().MSFlexGrid1)); }
    QColor ShownBack(int row, int col) const {
        QTableView* view = GridView();
        return view->model()->data(view->model()->index(row - 1, col), Qt::BackgroundRole).value<QColor>();
    }

    void TakeScreenshot(const QString& name) {
        QWidget* window = shell_->WindowWidget(Main());
        ASSERT_NE(window, nullptr);
        window->raise();
        qt_test::Settle();
        QTest::qWait(500);  // the page engine's last frame reaches the screen
        const QString path = QDir::current().filePath(name);
        QFile::remove(path);
        const int rc = QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path});
        EXPECT_EQ(rc, 0) << "import failed";
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }

    QTemporaryDir folder_;
    QProcess site_;
    QString base_;
    std::unique_ptr<platform::qt::QtWindowServices> windows_;  // outlives the shell, which tells it about its windows
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<FolderEnvironment> environment_;
    std::u16string environmentCommandLine_;
    platform::qt::QtClipboard clipboard_;
    platform::posix::PosixMediaControl media_{{"fakesink sync=true", "/dev/cdrom"}};
    platform::headless::MemoryCredentialStore credentials_;
    platform::posix::PlainWait httpWait_;
    platform::posix::CurlHttpClient http_{httpWait_};
    platform::posix::PosixTcpConnector tcp_;
    std::unique_ptr<viewer::ViewerApp> app_;
    int completedPages_ = 0;
};

TEST_F(ViewerOnQt, ListPagesFillTheGridNewSpotsTurnGreenAndTheAnnouncementPopsUpOnce) {
    WriteSettings(QStringLiteral("/cluster/ORVANE.HTML"), Window{0, 0, 14400, 9600});
    StartViewer();
    WaitForPages(1);

    // The first page fills the rows in page order.
    ASSERT_FALSE(Grid().TextMatrix(1, kCallColumn).empty());
    EXPECT_TRUE(Main().Frame2.Visible());
    const std::u16string firstCall = Grid().TextMatrix(1, kCallColumn);
    EXPECT_EQ(GridView()->model()->data(GridView()->model()->index(0, kCallColumn)).toString(), ToQString(firstCall));
    EXPECT_NE(Main().StatusBar1.PanelAt(1).text.find(u"ページが表示されました"), std::u16string::npos);

    // The second page only takes the newest serial; the third brings two new spots.
    ReloadAndWait();
    PostSpot(QStringLiteral("JA1QTA"), QStringLiteral("7003.0"));
    PostSpot(QStringLiteral("JA1QTB"), QStringLiteral("14025.0"));
    ReloadAndWait();
    EXPECT_EQ(Grid().TextMatrix(1, kCallColumn), u"JA1QTB");
    EXPECT_EQ(Grid().TextMatrix(2, kCallColumn), u"JA1QTA");
    for (int col = 0; col <= 8; ++col) {
        SCOPED_TRACE(col);
        EXPECT_EQ(Grid().CellBackColor(1, col), kNewBack);
        EXPECT_EQ(Grid().CellForeColor(1, col), kNewText);
        EXPECT_EQ(Grid().CellBackColor(2, col), kNewBack);
        EXPECT_EQ(Grid().CellForeColor(2, col), kNewText);
        EXPECT_NE(Grid().CellBackColor(3, col), kNewBack);
        EXPECT_EQ(Grid().CellForeColor(3, col), kOldText);
    }
    EXPECT_EQ(ShownBack(2, kCallColumn), QColor(0xD9, 0xFF, 0xD9));  // the widget was given the model's colours
    if (qt_test::HasDisplay()) TakeScreenshot(QStringLiteral("zelk-main-window.png"));

    // An announcement in the next page pops its window up, with the page made from it.
    QUrlQuery announce;
    announce.addQueryItem(QStringLiteral("html"), QStringLiteral("営業のお知らせ <A href=/help/>ヘルプ</A>"));
    Control(QStringLiteral("announce"), announce);
    ReloadAndWait();
    viewer::AnnaunceWindow& announcement = app_->AnnouncementFeed().Window();
    ASSERT_TRUE(qt_test::WaitUntil([&] { return announcement.Visible(); }, 10000));
    QWidget* popup = shell_->WindowWidget(announcement);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // The site's relative help link now points at the site (the page text came as the site wrote it).
    std::ifstream page(folder_.filePath(QStringLiteral("QTC.HTML")).toStdString(), std::ios::binary);
    const std::string qtc((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(qtc.find("<A href=" + base_.toStdString() + "/help/>"), std::string::npos) << qtc;
    EXPECT_TRUE(qt_test::WaitUntil(
        [&] {
            const auto html = announcement.WebBrowser1.BodyInnerHtml();
            return common::InStr(common::UCase(announcement.WebBrowser1.LocationURL()), u"QTC.HTML") > 0 && html &&
                   common::InStr(*html, u"営業のお知らせ") > 0;
        },
        20000))
        << "the announcement page did not show";

    // Closed, it stays closed for the same announcement.
    announcement.DispatchClose();
    ASSERT_FALSE(announcement.Visible());
    ReloadAndWait();
    qt_test::Settle();
    EXPECT_FALSE(announcement.Visible());
    QWidget* again = shell_->WindowWidget(announcement);
    EXPECT_TRUE(again == nullptr || !again->isVisible());

    // The close box takes the viewer's windows down, saving the placement.
    Main().DispatchClose();
    EXPECT_FALSE(Main().IsLoaded());
    EXPECT_EQ(shell_->WindowWidget(Main()), nullptr);
    EXPECT_EQ(shell_->WindowWidget(announcement), nullptr);
    EXPECT_EQ(shell_->WindowWidget(app_->SiteWindow()), nullptr);
    std::ifstream ini(folder_.filePath(QStringLiteral("Zelk.INI")).toStdString(), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(ini)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("LastURL=" + (base_ + QStringLiteral("/cluster/ORVANE.HTML")).toStdString()), std::string::npos);
}

// Pixels of the image within the rectangle that pass the test.
int PixelsWhere(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test) {
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

TEST_F(ViewerOnQt, TheFrameSwitchedOffStaysHiddenAtStartAndShowsInItsRestingColours) {
    WriteSettings(QStringLiteral("/cluster/ORVANE.HTML"), Window{0, 0, 14400, 9600}, "[HLwindow]\r\nHLwindowon=0\r\n");
    StartViewer();
    QWidget* frame = shell_->ControlWidget(Main().Frame2);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    WaitForPages(1);
    qt_test::Settle();
    EXPECT_FALSE(Main().Frame2.Visible());
    EXPECT_FALSE(frame->isVisible());
    ASSERT_FALSE(Grid().TextMatrix(1, kCallColumn).empty());  // the grid fills all the same

    // The first Alt+M, H shows it; the page reloads into the grid.
    Main().hlwind.DispatchClick();
    EXPECT_TRUE(Main().hlwind.Checked());
    WaitForPages(2);
    qt_test::Settle();
    ASSERT_TRUE(frame->isVisible());
    // No control of the viewer has taken the focus on this shell.
    ASSERT_FALSE(Grid().HasFocus());
    EXPECT_EQ(Main().Frame2.BackColor(), RgbColor(0xE9, 0xE9, 0xE9));
    EXPECT_EQ(Main().Frame2.ForeColor(), RgbColor(0x00, 0x00, 0xFF));

    // What the widget shows: light grey, the caption in blue.
    const QImage image = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The strip above the grid holds the caption.
    const QRect caption(0, 0, image.width(), GridView()->mapTo(frame, QPoint(0, 0)).y());
    ASSERT_GT(caption.height(), 5);
    const int area = caption.width() * caption.height();
    EXPECT_GT(PixelsWhere(image, caption, [](const QColor& c) { return c == QColor(0xE9, 0xE9, 0xE9); }), area / 2);
    // The caption's letters, smoothed at their edges: strongly blue pixels.
    EXPECT_GT(PixelsWhere(image, caption, [](const QColor& c) { return c.blue() > 200 && c.red() < 100 && c.green() < 100; }), 50);
}

TEST_F(ViewerOnQt, TheEnglishPageHidesTheQthAndRemarksColumns) {
    WriteSettings(QStringLiteral("/cluster/ORVANEENG.HTML"), Window{0, 9900, 5700, 5400});
    StartViewer();
    WaitForPages(1);
    ASSERT_FALSE(Grid().TextMatrix(1, kCallColumn).empty());
    EXPECT_EQ(Grid().ColWidth(kQthColumn), 0);
    EXPECT_EQ(Grid().ColWidth(kRemarksColumn), 0);
    EXPECT_GT(Grid().ColWidth(kCallColumn), 0);
    QHeaderView* header = GridView()->horizontalHeader();
    EXPECT_TRUE(header->isSectionHidden(kQthColumn));
    EXPECT_TRUE(header->isSectionHidden(kRemarksColumn));
    EXPECT_FALSE(header->isSectionHidden(kCallColumn));
    EXPECT_EQ(header->sectionSize(kCallColumn), platform::qt::ScreenUnits().ToPixelsX(Grid().ColWidth(kCallColumn)));
}

}  // namespace

namespace {

// The watch in the real viewer: a watch-list record for a call, the hit
// sound through GStreamer, the hit window on top, the hit-log line.
TEST_F(ViewerOnQt, AWatchedCallPopsTheHitWindowPlaysTheHitSoundAndIsLogged) {
    WriteSettings(QStringLiteral("/cluster/ORVANE.HTML"), Window{0, 0, 14400, 9600});
    {
        const QString wav = folder_.filePath(QStringLiteral("hit.wav"));
        std::ofstream sound(wav.toStdString(), std::ios::binary);
        test_support::WriteWav(sound, 3000);
        std::ofstream ini(folder_.filePath(QStringLiteral("Zelk.INI")).toStdString(), std::ios::binary | std::ios::app);
        ini << "[MailConfig]\r\nListChk=1\r\nChkout=Sound\r\n[WAVPOS]\r\nSpecialSound=" << wav.toStdString() << "\r\n";
        std::ofstream(folder_.filePath(QStringLiteral("MachiList.txt")).toStdString(), std::ios::binary) << ",JA9QTW,,\r\n";
    }
    environmentCommandLine_ = u"-M";
    StartViewer();
    WaitForPages(1);
    ReloadAndWait();
    PostSpot(QStringLiteral("JA9QTW"), QStringLiteral("7025.0"));
    ReloadAndWait();

    viewer::TolpMSG& hits = app_->HitWindow();
    ASSERT_TRUE(hits.Visible());
    EXPECT_EQ(hits.Caption(), u"JA9QTW 7.0250");
    QWidget* window = shell_->WindowWidget(hits);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(app_->Sound().FileMode(), u"PLAYING");
    std::ifstream log(folder_.filePath(QStringLiteral("Zelkhlt_dat.TXT")).toStdString(), std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(line.find("JA9QTW 7.0250 CW"), std::string::npos) << line;
    // The sound ends by itself and the hit window's timer plays it again.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Sound().FileMode() == u"STOPPED"; }, 10000));
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Sound().FileMode() == u"PLAYING"; }, 8000));
    hits.Text1.SetFocus();
    hits.DispatchKeyDown(&hits.Text1, platform::keys::kEscape, 0);
    EXPECT_FALSE(hits.IsLoaded());
    EXPECT_TRUE(app_->Sound().OpenName().empty());
}

}  // namespace
