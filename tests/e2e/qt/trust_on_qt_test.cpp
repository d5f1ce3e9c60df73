// The viewer and the sender on the Qt shell, against the stand-in site
// whose list pages reload themselves every two seconds: the feed's panel
// goes to its stall in the warning colour (and the Last-N caption dims)
// when the site stops or answers its out-of-service page, and back when the
// site serves its list again; the diagnostics window opened from the Help
// menu (and by the sender's F12) shows the report, copies it and saves it
// beside the program; a doubtful spot asks in a box whose Enter answers No,
// and only a Yes posts it to the site. The checks read the models and what
// the widgets show.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/posix/http_client.h"
#include "platform/posix/media_control.h"
#include "platform/posix/system_facts.h"
#include "platform/posix/tcp_stream.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "tests/support/folder_environment_posix.h"
#include "tests/support/standin_site.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/sender_diagnostics.h"
#include "sender/site_password.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"
#include "viewer/main_window/viewer_diagnostics.h"

namespace {

using test_support::FolderEnvironment;

using platform::qt::FromQString;
using platform::qt::ToQString;

// Runs the viewer or the sender on the Qt shell in the test process, against a site that is a
// child process. StartSite takes the base address from the first line the child prints, and
// StartViewer and StartQuillet build their settings and addresses from it, so the site has to be
// up first. Facilities makes the shell and services for one program, and the fixture keeps them
// until TearDown. Outages come from killing the child or from a control request, and recovery is
// started by a reload. The derived fixture adds the sender and a helper that answers its modal
// box.
constexpr char kSitePassword[] = "trustpw7";

// Pixels of the widget's picture that pass the test.
int PixelsWhere(QWidget* widget, const std::function<bool(const QColor&)>& test, int height = -1) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    // A negative height takes the whole picture, and a larger one than the image is cut to it.
    // With height 18, rows 0 to 17 are counted.
    for (int y = 0; y < (height < 0 ? image.height() : std::min(height, image.height())); ++y) {
        for (int x = 0; x < image.width(); ++x) count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The low green and blue limits keep greys and white out: (200, 200, 200) fails although its red
// is high enough.
bool Reddish(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }
// Pure blue passes, but a half blend with white such as (128, 128, 255) does not, so softened
// glyph edges are not counted.
bool StronglyBlue(const QColor& c) { return c.blue() > 200 && c.red() < 100 && c.green() < 100; }

// Owns the site and the program under test. SetUp starts just the site; the test body picks the
// program, because each one needs its own settings file and command line.
class ViewerOnQtWithSite : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        ASSERT_TRUE(folder_.isValid());
        ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("run")));
        // The XDG rules ask for a runtime directory that its owner alone can access.
        QFile::setPermissions(folder_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Set before Facilities creates the window services and before the site is started, which
        // inherits this environment.
        setenv("XDG_RUNTIME_DIR", folder_.filePath(QStringLiteral("run")).toUtf8().constData(), 1);
        // An ASSERT inside StartSite leaves that method only; the wrapper makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(StartSite(QStringLiteral("0")));
    }

    // The programs end while their shell and the site still exist. One of the two pointers is
    // empty in these tests, and resetting it does nothing.
    void TearDown() override {
        app_.reset();
        sender_.reset();
        qt_test::Settle();
        shell_.reset();
        StopSite();
    }

    // The stand-in on `port` (0: a free one); its list pages reload every 2 s.
    void StartSite(const QString& port) {
        site_ = std::make_unique<QProcess>();
        // setProcessEnvironment replaces the child's whole environment, so the password is added
        // to a copy of the current one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ORVANE_STANDIN_PASSWORD"), QString::fromLatin1(kSitePassword));
        site_->setProcessEnvironment(environment);
        site_->setProgram(QStringLiteral(ZELK_STANDIN_SERVER));
        site_->setArguments({QStringLiteral("--port"), port, QStringLiteral("--seed"), QStringLiteral("7"), QStringLiteral("--refresh"),
                             QStringLiteral("2"), QStringLiteral("--traffic"), QStringLiteral("0")});
        site_->start();
        ASSERT_TRUE(site_->waitForStarted(10000));
        // The address line also tells that the site is ready. Waiting for a complete line keeps
        // readLine from returning half an address.
        ASSERT_TRUE(qt_test::WaitUntil([this] { return site_->canReadLine(); }, 10000)) << "the stand-in site printed no address";
        base_ = QString::fromUtf8(site_->readLine()).trimmed();
        ASSERT_TRUE(base_.startsWith(QStringLiteral("http://127.0.0.1:"))) << base_.toStdString();
    }
    void StopSite() {
        // Makes a second call harmless: a test may have stopped the site before TearDown does so
        // again.
        if (!site_ || site_->state() == QProcess::NotRunning) return;
        site_->kill();
        // The child has to be gone before a new one can be started on the same port.
        site_->waitForFinished(5000);
    }
    // Takes what follows the last colon, so a base ending in ":8123" gives "8123". This relies on
    // the base having no path or slash after the port.
    QString Port() const { return base_.section(QLatin1Char(':'), -1); }

    // The shell and the facilities of one program with `commandLine`.
    platform::Platform Facilities(std::u16string commandLine = {}) {
        // Each call replaces the shell and services that a running program would still be using,
        // so a test calls this once, before it creates its program.
        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        environment_ = std::make_unique<FolderEnvironment>(FromQString(folder_.path()), std::move(commandLine));
        // Clipboard, HTTP, TCP and system facts are the real ones here; credentials stay in
        // memory, so the user's own store is not touched.
        return platform::Platform{*shell_, *dialogs_, *environment_, clipboard_, *windows_, media_, credentials_, http_, tcp_, facts_};
    }

    void StartViewer() {
        // Binary mode writes the \r\n line ends exactly as given.
        std::ofstream ini(folder_.filePath(QStringLiteral("Zelk.INI")).toStdString(), std::ios::binary);
        // LastURL is the page the viewer opens at its start, so it leads straight to the site's
        // list. The position entries give the pixel checks a window of set size.
        ini << "[Zelkcfg]\r\nLastURL=" << base_.toStdString() << "/cluster/ORVANE.HTML\r\n"
            << "[WWWPOS]\r\nWWWPOSTop=0\r\nWWWPOSLeft=0\r\nWWWPOSWidth=14400\r\nWWWPOSHeight=9600\r\n";
        // Closed before the program starts, so that the buffered text is in the file when the
        // settings are read.
        ini.close();
        const platform::Platform facilities = Facilities();
        const std::u16string base = FromQString(base_);
        app_ = std::make_unique<viewer::ViewerApp>(facilities, common::DeploymentSettings{base, base + u"/orvane"});
        ASSERT_TRUE(app_->Start());
        // The site has the focus: the Last-N frame shows its resting colours.
        Main().brwWebBrowser.SetFocus();
        qt_test::Settle();
        // With the focus on the grid the frame would not show its resting colours, and the later
        // caption checks would compare the wrong ones.
        ASSERT_FALSE(Main().MSFlexGrid1.HasFocus());
    }

    viewer::frmBrowser& Main() { return app_->MainWindow(); }
    std::u16string PanelText() { return Main().StatusBar1.PanelAt(app_->Health().PanelNumber()).text; }
    // The panel's label as the status bar shows it: the last of its panels.
    QLabel* PanelLabel() {
        // Looks at direct children only, so labels nested deeper do not count. The result is null
        // without a bar or labels, and is the right label as long as the feed's panel stays the
        // last one.
        QWidget* bar = shell_->ControlWidget(Main().StatusBar1);
        if (bar == nullptr) return nullptr;
        const QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        return labels.isEmpty() ? nullptr : labels.back();
    }
    bool WaitForPanel(const std::u16string& start, int timeoutMs = 30000) {
        // rfind with position 0 tests for a prefix, so text that follows the fixed start of the
        // panel does not matter.
        return qt_test::WaitUntil([&] { return PanelText().rfind(start, 0) == 0; }, timeoutMs);
    }
    // The caption strip of the Last-N frame, as drawn.
    int CaptionPixels(const std::function<bool(const QColor&)>& test) {
        QWidget* frame = shell_->ControlWidget(Main().Frame2);
        QWidget* grid = shell_->ControlWidget(Main().MSFlexGrid1);
        // The strip ends where the grid begins: a grid whose top lies at y 18 in the frame limits
        // the count to the 18 rows above it, which keeps blue cell text out.
        return PixelsWhere(frame, test, grid->mapTo(frame, QPoint(0, 0)).y());
    }

    void Control(const QString& action, const QUrlQuery& fields) {
        // The fields are sent percent-encoded. A failed request ends this helper but not the test
        // that called it.
        ASSERT_TRUE(test_support::SiteControl(base_.toStdString(), action.toStdString(),
                                              fields.toString(QUrl::FullyEncoded).toStdString()))
            << action.toStdString();
    }

    // The stalled panel and caption, then the healthy ones after `recover`.
    void ExpectStallThenRecovery(const std::function<void()>& recover) {
        ASSERT_TRUE(WaitForPanel(std::u16string(viewer::kFeedStalledText))) << common::ToUtf8(PanelText());
        // The model's text can change before the widget repaints; pending events have to run
        // before pixels are counted.
        qt_test::Settle();
        EXPECT_EQ(Main().StatusBar1.PanelAt(app_->Health().PanelNumber()).foreColor, viewer::kFeedWarningColor);
        QLabel* label = PanelLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(FromQString(label->text()), PanelText());
        // The count is a low threshold and not an exact number, since glyph shapes differ with the
        // installed font.
        EXPECT_GT(PixelsWhere(label, Reddish), 10) << "the stalled panel is not drawn in the warning colour";
        EXPECT_EQ(Main().Frame2.ForeColor(), viewer::kDimmedCaption);
        EXPECT_EQ(CaptionPixels(StronglyBlue), 0) << "the caption is still drawn in its fresh blue";

        // Runs after the stalled checks, so a quick recovery cannot change the panel while they
        // read it.
        recover();
        ASSERT_TRUE(WaitForPanel(std::u16string(viewer::kFeedUpdatedText))) << common::ToUtf8(PanelText());
        qt_test::Settle();
        // The text is read again after the settling, so a panel that fell back to its stall in the
        // meantime is caught.
        EXPECT_NE(PanelText().rfind(std::u16string(viewer::kFeedStalledText), 0), 0u);
        EXPECT_EQ(PixelsWhere(PanelLabel(), Reddish), 0);
        EXPECT_EQ(Main().Frame2.ForeColor(), viewer::kOldRowText);
        EXPECT_GT(CaptionPixels(StronglyBlue), 50);
    }

    // Removes the folder when destroyed. As the first member it goes last, after the programs and
    // the site that use it.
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
    // Must stay above http_, which takes it in its initializer: members are initialized in the
    // order of their declaration.
    platform::posix::PlainWait httpWait_;
    platform::posix::CurlHttpClient http_{httpWait_};
    platform::posix::PosixSystemFacts facts_;
    platform::posix::PosixTcpConnector tcp_;
    std::unique_ptr<viewer::ViewerApp> app_;
    std::unique_ptr<sender::SenderApp> sender_;
};

TEST_F(ViewerOnQtWithSite, TheSiteStoppedStallsTheFeedAndStartedAgainItRecovers) {
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    // Waits for one good page first, so that the stall comes from a feed that was running and not
    // from one that never loaded.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().LastGoodPage().has_value(); }, 45000));
    EXPECT_EQ(app_->Health().State().ReloadSeconds(), 2);  // the page's own directive, read from the engine
    EXPECT_TRUE(WaitForPanel(std::u16string(viewer::kFeedUpdatedText)));
    // The viewer keeps the address it was started with, so the site has to come back on the same
    // port and not on a free one.
    const QString port = Port();
    StopSite();
    ExpectStallThenRecovery([&] {
        // On failure this returns from the lambda alone; the wait for the updated panel then fails
        // in ExpectStallThenRecovery.
        ASSERT_NO_FATAL_FAILURE(StartSite(port));
        // The engine's error page does not reload itself: the user reloads.
        Main().reload.DispatchClick();
    });
}

// The site keeps running and answers with status 503, so the stall has to come from the page's
// status and not from a lost connection.
TEST_F(ViewerOnQtWithSite, TheSitesOutOfServicePageStallsTheFeedUntilTheListIsBack) {
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().LastGoodPage().has_value(); }, 45000));
    QUrlQuery outage;
    outage.addQueryItem(QStringLiteral("status"), QStringLiteral("503"));
    Control(QStringLiteral("outage"), outage);
    // Once a failed page is counted, the engine has loaded the outage answer and its status can be
    // read.
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().FailedPages() > 0; }, 30000));
    EXPECT_EQ(Main().brwWebBrowser.HttpStatus(), 503);
    ExpectStallThenRecovery([&] {
        QUrlQuery back;
        // Status 0 ends the outage, and the site serves its list again.
        back.addQueryItem(QStringLiteral("status"), QStringLiteral("0"));
        Control(QStringLiteral("outage"), back);
        Main().reload.DispatchClick();
    });
}

// The report window of the viewer, opened from the real Help menu.
TEST_F(ViewerOnQtWithSite, TheHelpMenusDiagnosticsItemShowsCopiesAndSavesTheReport) {
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    ASSERT_TRUE(qt_test::WaitUntil([this] { return app_->Health().State().LastGoodPage().has_value(); }, 45000));
    auto* window = qobject_cast<QMainWindow*>(shell_->WindowWidget(Main()));
    ASSERT_NE(window, nullptr);
    QAction* help = qt_test::ActionTitled(window->menuBar(), QStringLiteral("Ｈｅｌｐ(&H)"));
    ASSERT_TRUE(help != nullptr && help->menu() != nullptr);
    QAction* item = qt_test::ActionTitled(help->menu(), QStringLiteral("診断情報"));
    ASSERT_NE(item, nullptr);
    // Triggers the menu's own action, so the path from the Qt menu to the viewer's handler is
    // tested too.
    item->trigger();
    qt_test::Settle();

    diagnostics::ReportWindow& report = app_->Diagnostics().Window();
    QWidget* shown = shell_->WindowWidget(report);
    ASSERT_TRUE(shown != nullptr && shown->isVisible());
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Zelk 診断情報"));
    auto* text = qobject_cast<QPlainTextEdit*>(shell_->ControlWidget(report.Text1));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    // The widget shows the report's lines (its own line ends).
    EXPECT_EQ(text->toPlainText(), ToQString(report.Text1.Text()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    const std::u16string body = report.Text1.Text();
    // InStr gives 0 when the text is not found, so "not 0" means present in these checks and "0"
    // means absent.
    EXPECT_NE(common::InStr(body, u"最後のページのアドレス: " + FromQString(base_) + u"/cluster/ORVANE.HTML"), 0u) << common::ToUtf8(body);
    EXPECT_NE(common::InStr(body, u"一覧の目印: あり"), 0u);
    EXPECT_NE(common::InStr(body, u"フィードの状態: 正常"), 0u);
    EXPECT_NE(common::InStr(body, u"OS: "), 0u);
    EXPECT_EQ(common::InStr(body, u"OS: 不明"), 0u);  // this system names itself
    std::ifstream saved(folder_.filePath(QStringLiteral("Zelk診断.txt")).toStdString(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // The file was saved by opening the window, before a button was pressed. It holds the
    // three-byte UTF-8 mark and then the report with its \r\n line ends, hence the binary read.
    EXPECT_EQ(bytes, "\xEF\xBB\xBF" + common::ToUtf8(body));

    auto* copy = qobject_cast<QPushButton*>(shell_->ControlWidget(report.Command1));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text(), QStringLiteral("コピー(&K)"));
    copy->click();
    qt_test::Settle();
    // The program was given the Qt clipboard, so its copy can be read back through QApplication.
    EXPECT_EQ(FromQString(QApplication::clipboard()->text()), body);
    if (qt_test::HasDisplay()) shown->grab().save(QStringLiteral("zelk-diagnostics.png"));
    QTest::keyClick(shell_->ControlWidget(report.Command1), Qt::Key_Escape);
    // Checked without a wait: the report has to be unloaded by the time the key event returns.
    EXPECT_FALSE(report.IsLoaded());
}

// Reuses the site and the services for the sender. The base TearDown also resets sender_, so no
// teardown of its own is needed.
class QuilletOnQtWithSite : public ViewerOnQtWithSite {
protected:
    void StartQuillet() {
        std::ofstream ini(folder_.filePath(QStringLiteral("QUILLETcfg.ini")).toStdString(), std::ios::binary);
        ini << "[MyInfo]\r\nMyCall=JA1ZZZ\r\nMyQTH=100110\r\n";
        ini.close();
        // The same constant goes into the site's environment, so the sender's password matches the
        // one the site expects.
        credentials_.entries[std::u16string(sender::kPasswordEntry)] = common::FromUtf8(kSitePassword);
        // The sender learns the site from its command line; its report later shows the posting
        // address under this base.
        const platform::Platform facilities = Facilities(FromQString(base_) + u"/orvane=6=0");
        sender_ = std::make_unique<sender::SenderApp>(facilities, common::BuildVersion{1, 0, 0}, common::BuiltInSenderDeployment());
        ASSERT_TRUE(sender_->Start());
        window_ = shell_->WindowWidget(Form());
        ASSERT_NE(window_, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    sender::QuilletForm& Form() { return sender_->MainWindow(); }

    // Whether the site's list page holds a spot of `call`.
    bool SiteHolds(const QString& call) {
        const std::optional<std::string> page = test_support::SitePage(base_.toStdString(), "/cluster/ORVANE.HTML");
        EXPECT_TRUE(page.has_value());
        // The closing tag is part of the search, so a longer call that starts the same way does
        // not match. The test of page guards the access after a failed request.
        return page && page->find("<CALLSIGNTO>" + call.toStdString() + "</CALLSIGNTO>") != std::string::npos;
    }

    // Answers the next message box when it shows: what it said, its default
    // button, and the key or button that answered it.
    struct Seen {
        QString text, defaultButton;
    };
    // Call this before the click that opens the box: the click blocks in the box's own event loop,
    // and that loop runs the timer. seen is held by reference and has to live until the box is
    // answered.
    void AnswerNextBox(Seen& seen, const QString& press) {
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [poll, &seen, press] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                // No box is up yet, so look again in 20 ms.
                QTimer::singleShot(20, *poll);
                return;
            }
            // Text and default button are read before the answer, which closes the box.
            seen.text = box->text();
            seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            if (press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Return);  // Enter: the default button
            } else {
                for (QAbstractButton* button : box->buttons()) {
                    // The match is on the full button text with its "&" mark, as in "はい(&Y)"; a
                    // text that matches no button leaves the box open.
                    if (button->text() == press) button->click();
                }
            }
        };
        QTimer::singleShot(20, *poll);
    }

    QWidget* window_ = nullptr;
};

TEST_F(QuilletOnQtWithSite, ADoubtfulSpotAsksEnterAnswersNoAndOnlyAYesPostsIt) {
    ASSERT_NO_FATAL_FAILURE(StartQuillet());
    Form().Combo3.UserSelectItem(2);  // CW
    Form().Text1.SetText(u"7.3");     // 7300.0 kHz: above the 7 MHz band
    Form().Text2.SetText(u"JA1QTZ");

    Seen seen;
    AnswerNextBox(seen, QString());
    // Returns after the box is answered, so seen is filled in by the next line.
    Form().Command1.DispatchClick();
    EXPECT_NE(seen.text.indexOf(QStringLiteral("7300.0 kHz")), -1) << seen.text.toStdString();
    EXPECT_EQ(seen.defaultButton, QStringLiteral("いいえ(&N)"));
    // After a No the list lacks the call, and the button is back to its enabled state and usual
    // caption, ready for another try.
    EXPECT_FALSE(SiteHolds(QStringLiteral("JA1QTZ")));
    EXPECT_TRUE(Form().Command1.Enabled());
    EXPECT_EQ(Form().Command1.Caption(), u"書き込み(&W)");

    // A new, empty Seen, so that text in it proves the box asked a second time.
    Seen again;
    AnswerNextBox(again, QStringLiteral("はい(&Y)"));
    Form().Command1.DispatchClick();
    ASSERT_FALSE(again.text.isEmpty());
    // The list is requested repeatedly for up to 10 s, since the new spot need not be on the page
    // at once.
    EXPECT_TRUE(qt_test::WaitUntil([this] { return SiteHolds(QStringLiteral("JA1QTZ")); }, 10000));
    EXPECT_EQ(Form().Command1.Caption(), u"書込み成功");
}

TEST_F(QuilletOnQtWithSite, F12ShowsTheSendersReportOverItsWindow) {
    ASSERT_NO_FATAL_FAILURE(StartQuillet());
    EXPECT_EQ(FromQString(shell_->ControlWidget(Form().Frame1)->toolTip()), sender::kDiagnosticsKeyTip);
    Form().Text1.SetFocus();
    qt_test::Settle();
    QTest::keyClick(shell_->ControlWidget(Form().Text1), Qt::Key_F12);
    qt_test::Settle();
    diagnostics::ReportWindow& report = sender_->Diagnostics().Window();
    QWidget* shown = shell_->WindowWidget(report);
    ASSERT_TRUE(shown != nullptr && shown->isVisible());
    // The sender's own window stays on top, so a report without this flag could be hidden behind
    // it.
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const std::u16string body = report.Text1.Text();
    EXPECT_NE(common::InStr(body, u"投稿アドレス: " + FromQString(base_) + u"/orvane/zelk.asp\r\n"), 0u) << common::ToUtf8(body);
    EXPECT_NE(common::InStr(body, u"パスワードの保管場所: 使える (パスワードは保存済み)"), 0u);
    EXPECT_NE(common::InStr(body, u"プロキシ: "), 0u);
    // The report says that a password is stored but must not contain the password itself.
    EXPECT_EQ(common::InStr(body, common::FromUtf8(kSitePassword)), 0u);
    if (qt_test::HasDisplay()) shown->grab().save(QStringLiteral("quillet-diagnostics.png"));
}

}  // namespace

