// The viewer on the Qt shell with QtWebEngine, against the stand-in site
// whose list pages reload themselves every two seconds: the feed's panel
// goes to its stall in the warning colour (and the Last-N caption dims)
// when the site stops or answers its out-of-service page, and back when the
// site serves its list again; the diagnostics window opened from the Help
// menu shows the report, copies it and saves it beside the program. The
// checks read the models and what the widgets draw.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/posix/environment.h"
#include "platform/posix/http_client.h"
#include "platform/posix/media_control.h"
#include "platform/posix/system_facts.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/shell/frm_browser.h"
#include "viewer/shell/viewer_app.h"

namespace {

using platform::qt::FromQString;
using platform::qt::ToQString;

class FolderEnvironment : public platform::posix::PosixEnvironment {
public:
    explicit FolderEnvironment(std::u16string folder) : PosixEnvironment(0, nullptr), folder_(std::move(folder)) {}
    std::u16string ProgramFolder() override { return folder_; }
    std::u16string CommandLine() override { return {}; }

private:
    std::u16string folder_;
};

// Pixels of the widget's picture that pass the test.
int PixelsWhere(QWidget* widget, const std::function<bool(const QColor&)>& test, int height = -1) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    // A negative height takes the whole picture; otherwise only the top rows count, capped at the
    // picture. With an image 100 pixels high, a height of 18 scans rows 0 to 17 and a height of
    // 300 scans rows 0 to 99.
    for (int y = 0; y < (height < 0 ? image.height() : std::min(height, image.height())); ++y) {
        for (int x = 0; x < image.width(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The limits leave room for blended text edges: (200, 60, 60) counts as red, while grey (200, 200,
// 200) fails on green and blue.
bool Reddish(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
bool StronglyBlue(const QColor& c) { return c.blue() > 200 && c.red() < 100 && c.green() < 100; }

class ViewerOnQtWithSite : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("run")));
        // An XDG runtime folder must be accessible to its owner alone, so the mode becomes 0700
        // before the variable points to it.
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        setenv("XDG_RUNTIME_DIR", folder_.filePath(QStringLiteral("run")).toUtf8().constData(), 1);
        // A fatal assertion inside a helper leaves only that helper, so the macro is needed to end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(StartSite(QStringLiteral("0")));
    }

    void TearDown() override {
        // The viewer goes first because it works through the shell and the other facilities. The
        // site is stopped last, so it can still answer while the viewer shuts down.
        app_.reset();
        qt_test::Settle();
        shell_.reset();
        StopSite();
    }

    // The stand-in on `port` (0: a free one); its list pages reload every 2 s.
    void StartSite(const QString& port) {
        site_ = std::make_unique<QProcess>();
        site_->setProgram(QStringLiteral(ZELK_STANDIN_SERVER));
        site_->setArguments({QStringLiteral("--port"), port, QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--refresh"),
                             QStringLiteral("2"), QStringLiteral("--traffic"), QStringLiteral("0")});
        site_->start();
        ASSERT_TRUE(site_->waitForStarted(10000));
        // With port 0 only the site knows which port it got, so its first output line is awaited
        // and read as the address.
        ASSERT_TRUE(qt_test::WaitUntil([this] { return site_->canReadLine(); }, 10000)) << "the stand-in site printed no address";
        base_ = QString::fromUtf8(site_->readLine()).trimmed();
        ASSERT_TRUE(base_.startsWith(QStringLiteral("http://127.0.0.1:"))) << base_.toStdString();
    }
    void StopSite() {
        // TearDown calls this too, so a site that never started or that the test has already
        // stopped is left alone.
        if (!site_ || site_->state() == QProcess::NotRunning) return;
        site_->kill();
        // Waiting for the process to end lets a restarted site bind the same port.
        site_->waitForFinished(5000);
    }
    // Takes what follows the last colon, so an address ending in :8123 gives 8123. A trailing
    // slash in the address would end up in the port.
    QString Port() const { return base_.section(QLatin1Char(':'), -1); }

    void StartViewer() {
        std::ofstream ini(folder_.filePath(QStringLiteral("Zelk.INI")).toStdString(), std::ios::binary);
        ini << "[Zelkcfg]\r\nLastURL=" << base_.toStdString() << "/cluster/ORVANE.HTML\r\n"
            << "[WWWPOS]\r\nWWWPOSTop=0\r\nWWWPOSLeft=0\r\nWWWPOSWidth=14400\r\nWWWPOSHeight=9600\r\n";
        // Closed here so that the text is written out before the viewer is built and started.
        ini.close();
        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        environment_ = std::make_unique<FolderEnvironment>(FromQString(folder_.path()));
        const platform::Platform facilities{*shell_, *dialogs_, *environment_, clipboard_, *windows_, media_, credentials_, http_, facts_};
        const std::u16string base = FromQString(base_);
        app_ = std::make_unique<viewer::ViewerApp>(facilities, common::DeploymentSettings{base, base + u"/orvane"});
        ASSERT_TRUE(app_->Start());
        // The site has the focus: the Last-N frame shows its resting colours.
        Main().brwWebBrowser.SetFocus();
        qt_test::Settle();
        ASSERT_FALSE(Main().MSFlexGrid1.HasFocus());
    }

    viewer::frmBrowser& Main() { return app_->MainWindow(); }
    std::u16string PanelText() { return Main().StatusBar1.PanelAt(app_->Health().PanelNumber()).text; }
    // The panel's label as the status bar shows it: the last of its panels.
    QLabel* PanelLabel() {
        QWidget* bar = shell_->ControlWidget(Main().StatusBar1);
        if (bar == nullptr) return nullptr;
        // Only direct children are taken, so labels nested deeper in the bar cannot be mistaken
        // for panels. Taking the last one relies on the panels' labels being created in order.
        const QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        return labels.isEmpty() ? nullptr : labels.back();
    }
    bool WaitForPanel(const std::u16string& start, int timeoutMs = 30000) {
        // Searching backwards from position 0 tests the prefix only, so whatever follows the fixed
        // text in the panel does not matter.
        return qt_test::WaitUntil([&] { return PanelText().rfind(start, 0) == 0; }, timeoutMs);
    }
    // The caption strip of the Last-N frame, as drawn.
    int CaptionPixels(const std::function<bool(const QColor&)>& test) {
        QWidget* frame = shell_->ControlWidget(Main().Frame2);
        QWidget* grid = shell_->ControlWidget(Main().MSFlexGrid1);
        // The grid's top edge in frame coordinates is the height of the strip above it, so pixels
        // of the grid's own rows are not counted.
        return PixelsWhere(frame, test, grid->mapTo(frame, QPoint(0, 0)).y());
    }

    void Control(const QString& action, const QUrlQuery& fields) {
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(base_ + QStringLiteral("/control/") + action));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        // The fields travel as a form body, for example status=503. The wait below runs the event
        // loop, which the reply needs in order to finish.
        QNetworkReply* reply = network.post(request, fields.toString(QUrl::FullyEncoded).toUtf8());
        ASSERT_TRUE(qt_test::WaitUntil([reply] { return reply->isFinished(); }, 10000));
        EXPECT_EQ(reply->error(), QNetworkReply::NoError) << reply->errorString().toStdString();
        reply->deleteLater();
    }

    // The stalled panel and caption, then the healthy ones after `recover`.
    void ExpectStallThenRecovery(const std::function<void()>& recover) {
        ASSERT_TRUE(WaitForPanel(std::u16string(viewer::kFeedStalledText))) << common::ToUtf8(PanelText());
        // The text in the model can be ahead of the screen, so pending events run before colours
        // and pixels are compared.
        qt_test::Settle();
        EXPECT_EQ(Main().StatusBar1.PanelAt(app_->Health().PanelNumber()).foreColor, viewer::kFeedWarningColor);
        QLabel* label = PanelLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(FromQString(label->text()), PanelText());
        EXPECT_GT(PixelsWhere(label, Reddish), 10) << "the stalled panel is not drawn in the warning colour";
        EXPECT_EQ(Main().Frame2.ForeColor(), viewer::kDimmedCaption);
        EXPECT_EQ(CaptionPixels(StronglyBlue), 0) << "the caption is still drawn in its fresh blue";

        recover();
        ASSERT_TRUE(WaitForPanel(std::u16string(viewer::kFeedUpdatedText))) << common::ToUtf8(PanelText());
        qt_test::Settle();
        EXPECT_NE(PanelText().rfind(std::u16string(viewer::kFeedStalledText), 0), 0u);
        EXPECT_EQ(PixelsWhere(PanelLabel(), Reddish), 0);
        EXPECT_EQ(Main().Frame2.ForeColor(), viewer::kOldRowText);
        // Paired with the zero count during the stall, this shows that the blue test can find the
        // caption at all.
        EXPECT_GT(CaptionPixels(StronglyBlue), 50);
    }

    QTemporaryDir folder_;
    std::unique_ptr<QProcess> site_;
    QString base_;
    std::unique_ptr<platform::qt::QtWindowServices> windows_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<FolderEnvironment> environment_;
    platform::qt::QtClipboard clipboard_;
    platform::posix::PosixMediaControl media_{{"fakesink sync=true", "/dev/cdrom"}};
    platform::headless::MemoryCredentialStore credentials_;
    platform::posix::PlainWait httpWait_;
    // Built from httpWait_, so it must stay declared after it.
    platform::posix::CurlHttpClient http_{httpWait_};
    platform::posix::PosixSystemFacts facts_;
    std::unique_ptr<viewer::ViewerApp> app_;
};

TEST_F(ViewerOnQtWithSite, TheSiteStoppedStallsTheFeedAndStartedAgainItRecovers) {
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    // The site is stopped only after a good page, so that the stall is a change from a working
    // feed.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().LastGoodPage().has_value(); }, 45000));
    EXPECT_EQ(app_->Health().State().ReloadSeconds(), 2);  // the page's own directive, read from the engine
    EXPECT_TRUE(WaitForPanel(std::u16string(viewer::kFeedUpdatedText)));
    // Kept because the restart must reuse the port: the viewer's settings still name the old
    // address.
    const QString port = Port();
    StopSite();
    ExpectStallThenRecovery([&] {
        ASSERT_NO_FATAL_FAILURE(StartSite(port));
        // The engine's error page does not reload itself: the user reloads.
        Main().reload.DispatchClick();
    });
}

TEST_F(ViewerOnQtWithSite, TheSitesOutOfServicePageStallsTheFeedUntilTheListIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().LastGoodPage().has_value(); }, 45000));
    QUrlQuery outage;
    outage.addQueryItem(QStringLiteral("status"), QStringLiteral("503"));
    // The site keeps running and answers 503. The list page's own 2 s reload runs into that
    // answer, so no click is needed here.
    Control(QStringLiteral("outage"), outage);
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().FailedPages() > 0; }, 30000));
    EXPECT_EQ(Main().brwWebBrowser.HttpStatus(), 503);
    ExpectStallThenRecovery([&] {
        QUrlQuery back;
        back.addQueryItem(QStringLiteral("status"), QStringLiteral("0"));
        Control(QStringLiteral("outage"), back);
        Main().reload.DispatchClick();
    });
}

}  // namespace
