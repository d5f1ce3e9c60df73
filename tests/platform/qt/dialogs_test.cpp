// Modal message boxes with the callers' texts and the system's buttons, the
// file-open dialog's filter, topmost windows and "let pending events run".

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "sample_form.h"

namespace {

using platform::MessageAnswer;
using platform::MessageButtons;
using platform::qt::FromQString;

// Most tests here call something that blocks in a nested event loop, such as a message box or a
// modal form. They therefore queue a timer first, and its callback acts from inside that loop.
// Nothing after the blocking call runs until the callback has closed the dialog.
class QtDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The QApplication has to exist before the shell and the form, because Qt cannot create a
        // widget without it.
        qt_test::EnsureApplication();
        shell_ = std::make_unique<platform::qt::QtShell>();
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        form_ = std::make_unique<qt_test::SampleForm>(*shell_);
        form_->Show();
    }
    void TearDown() override {
        // The form goes before the shell it was built on, and pending events run in between while
        // the shell still exists.
        form_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    // Runs `act` on the modal dialog once it is up (bounded by the poll count).
    static void WhenModalShows(std::function<void(QWidget*)> act) {
        // Each singleShot gets a copy of the polling function, so the counter is held through a
        // shared pointer to let all the copies count together. With 500 tries 10 ms apart, polling
        // gives up after about 5 seconds.
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [act, tries, poll] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                act(modal);
            } else if (++*tries < 500) {
                QTimer::singleShot(10, *poll);
            }
        };
        // This only queues the first look and returns at once, so it must be called before the
        // call that opens the dialog.
        QTimer::singleShot(10, *poll);
    }

    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<qt_test::SampleForm> form_;
};

TEST_F(QtDialogsTest, MessageBoxesShowTheTextsAndAnswerWithTheButtonPressed) {
    struct Case {
        const char* name;
        MessageButtons buttons;
        const char* press;  // button text, or "" for the Escape key
        MessageAnswer expected;
    };
    const Case cases[] = {
        {"yes", MessageButtons::YesNo, "はい(&Y)", MessageAnswer::Yes},
        {"no", MessageButtons::YesNo, "いいえ(&N)", MessageAnswer::No},
        {"escape answers no", MessageButtons::YesNo, "", MessageAnswer::No},
        {"ok", MessageButtons::Ok, "OK", MessageAnswer::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString shownText, shownTitle;
        QStringList buttons;
        // The locals can be captured by reference because ShowMessage does not return until the
        // box is answered, so they outlive the callback. The case's button text is converted into
        // a copy named press.
        WhenModalShows([&, press = QString::fromUtf8(c.press)](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (box == nullptr) return;
            shownText = box->text();
            shownTitle = box->windowTitle();
            // The texts are gathered before a button is pressed, since the press ends the dialog.
            for (QAbstractButton* button : box->buttons()) buttons << button->text();
            if (press.isEmpty()) {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == press) button->click();
            }
        });
        const MessageAnswer answer =
            dialogs_->ShowMessage({u"ﾃﾞｰﾀを転送しますか?", u"Zelk", c.buttons, platform::MessageIcon::Question, form_.get()});
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(shownText, QStringLiteral("ﾃﾞｰﾀを転送しますか?"));
        EXPECT_EQ(shownTitle, QStringLiteral("Zelk"));
        // The lists are compared in order, so Yes has to come before No.
        const QStringList expectedButtons = c.buttons == MessageButtons::YesNo
                                                ? QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}
                                                : QStringList{QStringLiteral("OK")};
        EXPECT_EQ(buttons, expectedButtons);
    }
}

TEST_F(QtDialogsTest, AHugeTextGivesABoxThatFitsOnTheScreenWithItsButton) {
    // A site's refusal of thousands of lines, and one line without a blank,
    // both ending in the write error.
    std::u16string lines = u"<ERROR>";
    for (int i = 0; i < 5000; ++i) lines += u"refused " + FromQString(QString::number(i)) + u"\r\n";
    const std::u16string texts[] = {lines + u"\r\n書き込みエラーです。",
                                    u"<ERROR>" + std::u16string(200000, u'X') + u"\r\n書き込みエラーです。"};
    for (const std::u16string& text : texts) {
        QRect screen, box, ok;
        QString shownText;
        WhenModalShows([&](QWidget* modal) {
            auto* shown = qobject_cast<QMessageBox*>(modal);
            if (shown == nullptr) return;
            screen = shown->screen()->availableGeometry();
            box = shown->frameGeometry();
            shownText = shown->text();
            for (QAbstractButton* button : shown->buttons()) {
                ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                button->click();
            }
        });
        dialogs_->ShowMessage({text, u"Quillet", MessageButtons::Ok, platform::MessageIcon::None, form_.get()});
        ASSERT_FALSE(screen.isEmpty());
        EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height() << " on a screen of " << screen.width()
                                          << " x " << screen.height();
        EXPECT_TRUE(screen.contains(ok));
        EXPECT_EQ(FromQString(shownText), platform::MessageBoxText(text));
        EXPECT_TRUE(shownText.endsWith(QStringLiteral("書き込みエラーです。")));
    }
}

TEST_F(QtDialogsTest, FileOpenFindsTheLogbookProgramWhateverItsLetterCase) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file on disk is in lower case while the filter passed below is in upper case. The second
    // file shows that the filter still excludes other names.
    for (const char* name : {"hamlogw.exe", "readme.txt"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QStringList listed;
    QString filterShown;
    WhenModalShows([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) return;
        filterShown = dialog->selectedNameFilter();
        // What the dialog offers in the folder, by the filter.
        QDir dir(folder.path());
        dir.setNameFilters({QStringLiteral("HAMLOGW.EXE")});
        // QDir matches names without regard to case unless its filter contains
        // QDir::CaseSensitive. Taking the flags from the dialog makes the listing depend on how
        // the dialog was set up.
        dir.setFilter(dialog->filter());
        listed = dir.entryList();
        dialog->selectFile(QStringLiteral("hamlogw.exe"));
        // QFileDialog declares accept() protected, but it is public in QDialog, so the call goes
        // through the base class. It is virtual, so QFileDialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // as the Open button does
    });
    const auto chosen = dialogs_->ShowFileOpen({u"HAMLOGW.EXE の場所", u"(HAMLOGW.EXE)|HAMLOGW.EXE|",
                                               FromQString(folder.path()), {}, true, true, form_.get()});
    // The part before the bar is the description and the part after it the pattern, joined as
    // "description (pattern)". The description here is itself in parentheses, hence the doubled
    // text.
    EXPECT_EQ(filterShown, QStringLiteral("(HAMLOGW.EXE) (HAMLOGW.EXE)"));
    EXPECT_EQ(listed, QStringList{QStringLiteral("hamlogw.exe")});
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, FromQString(folder.filePath(QStringLiteral("hamlogw.exe"))));

    // A cancelled dialog must give an empty optional rather than an empty path.
    WhenModalShows([](QWidget* modal) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    EXPECT_FALSE(dialogs_->ShowFileOpen({u"x", u"(*.wav)|*.wav|", {}, {}, true, true, form_.get()}).has_value());
}

TEST_F(QtDialogsTest, TopMostFormsStayOnTopAndStayShown) {
    QWidget* window = shell_->WindowWidget(*form_);
    ASSERT_NE(window, nullptr);
    form_->SetTopMost(true);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a widget when its window flags change, so the form has to be shown again after each
    // switch.
    EXPECT_TRUE(window->isVisible());
    form_->SetTopMost(false);
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(QtDialogsTest, AModalFormRunsUntilItIsHidden) {
    qt_test::SampleForm dialog(*shell_);
    bool shownWhileWaiting = false;
    // Queued before the modal Show, which blocks. The callback runs inside its loop, and Hide is
    // what lets Show return.
    QTimer::singleShot(50, [&] {
        shownWhileWaiting = shell_->WindowWidget(dialog) != nullptr && shell_->WindowWidget(dialog)->isVisible();
        dialog.Hide();
    });
    dialog.Show(platform::ShowMode::Modal, form_.get());
    EXPECT_TRUE(shownWhileWaiting);
    EXPECT_FALSE(dialog.Visible());
    // Hiding ends the modal wait but does not unload the form, so the test unloads it itself.
    EXPECT_TRUE(dialog.IsLoaded());
    dialog.Unload();
}

TEST_F(QtDialogsTest, DoEventsRunsWhatIsPendingAndReturns) {
    bool ran = false;
    // A zero timer fires only when events are processed, so the flag can be set only by DoEvents.
    QTimer::singleShot(0, [&] { ran = true; });
    shell_->DoEvents();
    EXPECT_TRUE(ran);
}

}  // namespace
