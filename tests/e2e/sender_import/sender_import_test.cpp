// The sender on the real shell and window services of this platform takes
// its fields from the stand-in logbook and the stand-in award-progress
// program, each a separate program: on a private session bus on Linux, as
// Windows processes under Wine. The answers cross processes nested inside
// the sender's own requests.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "peers/logbook/logbook_access.h"
#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/clipboard.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/dialogs.h"
#include "platform/headless/environment.h"
#include "platform/headless/http_client.h"
#include "platform/headless/tcp_stream.h"
#include "platform/headless/media_control.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "tools/standins/kit/message_record.h"

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/window_services.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"
#else
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "repaint_counter.h"
#include "session_bus.h"
#endif

namespace {

// One field preset of the stand-in logbook's input window.
struct Field {
    // Sent as number=text, so {6, "7.0250"} becomes "6=7.0250". The numbering depends on the
    // version: the older logbook holds the call in 0 and its portable part in 1, the newer one the
    // whole call in 1.
    int number;
    std::string text;
};

#if defined(_WIN32)
// This platform's shell, window services and programs started for a test.
class Platform {
public:
    Platform() : windows_(shell_) {}
    platform::Shell& Shell() { return shell_; }
    platform::WindowServices& Windows() { return windows_; }
    bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
        return platform::win32::testing::PumpUntil(shell_, done, static_cast<DWORD>(ms));
    }
    void Start(const char* unixProgram, const std::vector<std::string>& arguments) {
        const std::wstring exe = platform::win32::testing::UnixPathUnderWine(unixProgram);
        // Windows passes a program one command line, so each part is put in quotes to keep its
        // blanks together. An argument must not hold a quote itself.
        std::wstring line = L"\"" + exe + L"\"";
        for (const std::string& argument : arguments) {
            const std::u16string wide = common::FromUtf8(argument);
            // wchar_t has 16 bits on Windows, so the UTF-16 units are copied one to one.
            line += L" \"" + std::wstring(wide.begin(), wide.end()) + L"\"";
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // CreateProcessW may write into the command line, so it gets the string's own buffer.
        ASSERT_TRUE(CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
        // Only the process handle is kept, for EndAll; the thread handle is not needed.
        CloseHandle(process.hThread);
        children_.push_back(process.hProcess);
    }
    // Ends every started program by its process handle.
    void EndAll() {
        for (HANDLE process : children_) {
            TerminateProcess(process, 0);
            // TerminateProcess returns before the process is gone, so this waits up to 10 seconds
            // for it.
            WaitForSingleObject(process, 10000);
            CloseHandle(process);
        }
        // Emptying the list lets the destructor call EndAll again after TearDown without touching
        // closed handles.
        children_.clear();
    }
    // Runs `work` while another thread keeps asking the form's window to
    // repaint (as an uncovered window would be); how often it repainted meanwhile.
    int RepaintsDuring(platform::Form& form, const std::function<void()>& work) {
        HWND window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(shell_.WindowOf(form)));
        std::atomic<bool> working = true;
        std::atomic<int> repaints = 0;
        std::thread asker([&] {
            while (working) {
                InvalidateRect(window, nullptr, FALSE);
                // Gives the window up to 10 times 10 ms to paint. The update region stays
                // non-empty until it has done so.
                for (int i = 0; i < 10 && working && GetUpdateRect(window, nullptr, FALSE); ++i) Sleep(10);
                // An empty region means the request was painted. Checking working again leaves out
                // repaints that came after the work.
                if (working && !GetUpdateRect(window, nullptr, FALSE)) ++repaints;
            }
        });
        work();
        working = false;
        // The thread uses the locals by reference, so it must end before they do.
        asker.join();
        return repaints;
    }
    static std::string TempFile(const std::string& name) {
        char temp[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, temp);
        // The process id keeps the files of test programs running side by side apart.
        return std::string(temp) + "quillet-import-" + std::to_string(GetCurrentProcessId()) + "-" + name;
    }
    ~Platform() { EndAll(); }

private:
    // Must stay before windows_, which takes it in the constructor; members are built in the order
    // they are declared.
    platform::win32::Win32Shell shell_;
    platform::win32::Win32WindowServices windows_;
    std::vector<HANDLE> children_;
};
#else
using qt_test::RepaintCounter;
class Platform {
public:
    // The application object comes first, as Qt widgets need one. The window services are made
    // before the shell and joined to it at the end.
    Platform() {
        qt_test::EnsureApplication();
        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        EXPECT_TRUE(windows_->OnBus()) << "no session bus";
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
    }
    // Takes things down in the reverse order of the constructor: programs, shell, window services.
    ~Platform() {
        EndAll();
        shell_.reset();
        windows_.reset();
    }
    platform::Shell& Shell() { return *shell_; }
    platform::WindowServices& Windows() { return *windows_; }
    bool WaitUntil(const std::function<bool()>& done, int ms = 30000) { return qt_test::WaitUntil(done, ms); }
    void Start(const char* program, const std::vector<std::string>& arguments) {
        children_.push_back(std::make_unique<bus_test::ChildProcess>(program, arguments, TempFile("child.log")));
        ASSERT_TRUE(children_.back()->Started());
    }
    // Dropping the ChildProcess objects is what ends the programs.
    void EndAll() { children_.clear(); }
    // Runs `work` while another thread keeps asking the form's window to
    // repaint (as an uncovered window would be); how often it repainted meanwhile.
    int RepaintsDuring(platform::Form& form, const std::function<void()>& work) {
        QWidget* window = shell_->WindowWidget(form);
        std::atomic<bool> working = true;
        RepaintCounter counter(window, working);
        // A filter on the application sees the events of every object, so the counter is given the
        // window to look for. It is removed again below, before the counter goes out of scope.
        QCoreApplication::instance()->installEventFilter(&counter);
        std::thread asker([&] {
            while (working) {
                // Widgets may be touched only on the GUI thread, so the update is queued to the
                // window's thread. It runs only when that thread handles events, which is what the
                // count measures.
                QMetaObject::invokeMethod(window, [window] { window->update(); }, Qt::QueuedConnection);
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
        work();
        working = false;
        asker.join();
        QCoreApplication::instance()->removeEventFilter(&counter);
        return counter.repaints;
    }
    static std::string TempFile(const std::string& name) {
        return "/tmp/quillet-import-" + std::to_string(getpid()) + "-" + name;
    }

private:
    std::unique_ptr<platform::qt::QtWindowServices> windows_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::vector<std::unique_ptr<bus_test::ChildProcess>> children_;
};
#endif

// Runs the sender inside the test with a real shell and real window services; dialogs, clipboard,
// credentials and network are headless ones. A test starts its logbook before the sender, then
// presses the import button and compares the form's fields.
class AcrossProcessesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = Platform::TempFile("folder");
        std::filesystem::create_directories(folder_);
        environment_.programFolder = common::FromUtf8(folder_);
        // The settings are written to the program folder before any sender starts, so each start
        // finds the same ones.
        common::SettingsStore settings(environment_.programFolder, u"QUILLETcfg.ini");
        settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
        settings.WriteSetting(u"MyInfo", u"MyQTH", u"1001");
        settings.WriteSetting(u"MyInfo", u"MichiConv", u"1");
    }
    // The sender goes first, while its peers still run, and the folder last, once no program of
    // the test uses it.
    void TearDown() override {
        EndSender();
        peers_.EndAll();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The stand-in logbook of this version with these fields, until its window is there.
    void StartLogbook(bool older, const std::vector<Field>& fields, const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments = options;
#if !defined(_WIN32)
        // On Linux the version is also passed as an option; on Windows the program path alone
        // selects it.
        arguments.insert(arguments.end(), {"--version", older ? "4.4.8" : "5.0.1"});
#endif
        for (const Field& field : fields) {
            arguments.push_back("--field");
            arguments.push_back(std::to_string(field.number) + "=" + field.text);
        }
        peers_.Start(older ? LOGBOOK_448_PATH : LOGBOOK_501_PATH, arguments);
        // Looks through the same window services that are handed to the sender, so the logbook is
        // ready only when it can be found that way.
        ASSERT_TRUE(peers_.WaitUntil([this] { return peers_.Windows().FindWindowByClass(peers::logbook::kLogbookWindowClass) != 0; }));
    }
    void StartSender(const std::u16string& commandLine) {
        environment_.commandLine = commandLine;
        // A test may start a second sender, so each start begins with an empty list.
        environment_.runningInstances.clear();
        const platform::Platform facilities{peers_.Shell(), dialogs_, environment_, clipboard_, peers_.Windows(), media_, credentials_, http_, tcp_};
        app_ = std::make_unique<sender::SenderApp>(facilities, common::BuildVersion{1, 0, 0}, common::BuiltInSenderDeployment());
        ASSERT_TRUE(app_->Start());
    }
    // May be called twice: after the reset app_ is null, so TearDown does nothing more when a test
    // has already ended its sender.
    void EndSender() {
        if (app_ && app_->MainWindow().IsLoaded()) app_->MainWindow().Unload();
        app_.reset();
    }
    sender::QuilletForm& Form() { return app_->MainWindow(); }
    // The import button, as the user presses it.
    void Import() {
        // A failed ASSERT leaves only this helper, and the test goes on to its own checks.
        ASSERT_TRUE(Form().Command4.Enabled()) << "the logbook was not found";
        Form().Command4.DispatchClick();
    }

    Platform peers_;
    std::string folder_;
    platform::headless::HeadlessEnvironment environment_;
    platform::headless::HeadlessClipboard clipboard_;
    platform::headless::RecordedDialogs dialogs_;
    platform::headless::MemoryCredentialStore credentials_;
    platform::headless::ScriptedHttpClient http_;
    platform::headless::ScriptedTcp tcp_;
    platform::headless::HeadlessMedia media_{[] { return std::int64_t{0}; }};
    // Declared last so that it is destroyed first, before the services it was given.
    std::unique_ptr<sender::SenderApp> app_;
};

// Call and portable part arrive as two fields and are joined with a slash: "JA1ZZZ" and "3" give
// "JA1ZZZ/3".
TEST_F(AcrossProcessesTest, OlderLogbookGivesCallAndPortableApartAndEveryField) {
    StartLogbook(true, {{0, "JA1ZZZ"}, {1, "3"}, {6, "7.0250"}, {7, "RTTY"}, {8, "100110"}, {12, "東京都港区"},
                        {13, "□xx12345,道の駅"}});
    StartSender(u"http://spot.test/orvane=6=0");
    Import();
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ/3");
    // The logbook's 7.0250 MHz is shown in kHz with a thousands comma.
    EXPECT_EQ(Form().Text1.Text(), u"7,025.0");
    EXPECT_EQ(Form().Combo3.ListIndex(), 5);
    EXPECT_EQ(Form().Text3.Text(), u"12345");  // the roadside mark in REM1 wins over the code
    EXPECT_EQ(Form().Text4.Text(), u"");        // QTH under the site empties the remarks
    EXPECT_EQ(Form().ActiveControl(), &Form().Text1);
    EXPECT_TRUE(dialogs_.Messages().empty());
}

// An empty portable part must not leave a slash at the end of the call.
TEST_F(AcrossProcessesTest, OlderLogbookWithAnEmptyPortableFieldKeepsTheCall) {
    StartLogbook(true, {{0, "JA1ZZZ"}, {1, ""}});
    StartSender(u"http://spot.test/orvane=6=0");
    Import();
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
}

struct TargetCase {
    // gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string target;
    std::string mode;
    std::u16string frequency;  // Text1 afterwards (it starts empty)
    std::u16string remarks;    // Text4 afterwards
    std::u16string code;       // Text3 afterwards
    // Expected position in the list of modes, Combo3.
    int modeItem;
};

class NewerLogbookTest : public AcrossProcessesTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(NewerLogbookTest, AnswersFillTheFieldsByTarget) {
    const TargetCase& c = GetParam();
    // The call arrives whole with its prefix and must not be split. The roadside text is in field
    // 14 here, in 13 for the older logbook.
    StartLogbook(false, {{1, "KH0/JA1ZZZ"}, {6, "144.2000"}, {7, c.mode}, {8, "1001"}, {12, "千代田区"}, {14, "■xx999,駅"}});
    StartSender(u"http://spot.test/x=" + c.target + u"=0");
    Import();
    EXPECT_EQ(Form().Text2.Text(), u"KH0/JA1ZZZ");
    EXPECT_EQ(Form().Text1.Text(), c.frequency);
    EXPECT_EQ(Form().Text4.Text(), c.remarks);
    EXPECT_EQ(Form().Text3.Text(), c.code);
    EXPECT_EQ(Form().Combo3.ListIndex(), c.modeItem);
}

// Target 6 turns 144.2000 into kHz, takes the code 999 from the roadside text and leaves the
// remarks empty. Target 3 keeps the frequency as written, puts the QTH into the remarks and uses
// code 1001 from field 8. Target 10 fills neither frequency nor remarks. The names become part of
// the test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Import, NewerLogbookTest,
    ::testing::Values(TargetCase{"site_6", u"6", "WIRES", u"144,200.0", u"", u"999", 9},
                      TargetCase{"board_3", u"3", "ws", u"144.2000", u"千代田区", u"1001", 0},
                      TargetCase{"board_10", u"10", "RTTY", u"", u"", u"1001", 5}),
    [](const ::testing::TestParamInfo<TargetCase>& tested) { return std::string(tested.param.name); });

// A logbook that answers the call and then stops answering: the import ends
// after one time-out, silently, with the call it filled; the window repaints
// while it waits; and the frequency's answer, when the logbook wakes, fills
// nothing.
TEST_F(AcrossProcessesTest, AHungLogbookEndsTheImportAfterOneTimeOutAndTheWindowRepaintsMeanwhile) {
    const std::string record = Platform::TempFile("hung-logbook.txt");
    // A record left by an earlier run would add lines to those counted below.
    std::remove(record.c_str());
    // The logbook stops at request 106, the one for the frequency; request 101, for the call, is
    // answered before that.
    StartLogbook(false, {{1, "JA1ZZZ"}, {6, "7.0250"}, {8, "1001"}}, {"--record", record, "--hang", "7", "--hang-at", "106"});
    StartSender(u"http://spot.test/orvane=6=0");
    // Filled beforehand, so that both a late answer and an emptied field would show up as a
    // change.
    Form().Text1.SetText(u"14,025.0");
    const int repaints = peers_.RepaintsDuring(Form(), [this] { Import(); });
    EXPECT_GT(repaints, 0) << "repaints while the request waited";
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text1.Text(), u"14,025.0");
    // The code was never asked for, although the logbook holds one in field 8.
    EXPECT_EQ(Form().Text3.Text(), u"");
    EXPECT_TRUE(dialogs_.Messages().empty());
    // The logbook records a "sent" line for 106 when it wakes and answers at last.
    const auto sentLine = [&record] {
        for (const standins::RecordLine& line : standins::ReadRecord(record)) {
            if (line.kind == "sent" && line.Number(0) == 106) return true;
        }
        return false;
    };
    // The sender's events are handled during this wait, so the late answer can arrive before the
    // frequency is checked a second time.
    ASSERT_TRUE(peers_.WaitUntil(sentLine, 20000)) << "the logbook never woke";
    EXPECT_EQ(Form().Text1.Text(), u"14,025.0");
    std::vector<std::int64_t> asked;
    for (const standins::RecordLine& line : standins::ReadRecord(record)) {
        if (line.kind == "copydata") asked.push_back(line.Number(0));
    }
    // Exactly two requests, in this order: the import gave up after the time-out instead of asking
    // for the remaining fields.
    EXPECT_EQ(asked, (std::vector<std::int64_t>{101, 106}));
    std::remove(record.c_str());
}

TEST_F(AcrossProcessesTest, MeronTextsFillTheFieldsOnlyWithTheLinkOn) {
    const std::string commands = Platform::TempFile("meron-commands.txt");
    // Starts from an empty file, so no commands of an earlier run are left in it.
    std::remove(commands.c_str());
    { std::ofstream create(commands); }
    peers_.Start(MERON_STANDIN_PATH, {"--commands", commands});
    ASSERT_TRUE(peers_.WaitUntil([this] { return peers_.Windows().FindWindowByTitle(u"AJA/JCC/JCG 進捗状況") != 0; }));

    // Link "0": a text outside an import changes nothing.
    StartSender(u"http://spot.test/orvane=6=0");
    // The temporary stream closes at the end of the statement, which writes the line out at once.
    std::ofstream(commands, std::ios::app) << "MeronCallJA1AAA\n";
    // The condition never holds, so this just handles events for 1.5 seconds, time for the text to
    // arrive if it were going to change something.
    peers_.WaitUntil([] { return false; }, 1500);
    EXPECT_EQ(Form().Text2.Text(), u"");
    // The first sender ends here so that only the one with the link on receives the next texts.
    EndSender();

    StartSender(u"http://spot.test/orvane=6=1");
    // No logbook runs in this test, so there is nothing to import from and the fields can only
    // come from the texts.
    EXPECT_FALSE(Form().Command4.Enabled());
    std::ofstream(commands, std::ios::app) << "MeronCallJA1ZZZ\nMeronCode100110\nMeronfreq7025\nMeronModeCW\n";
    // The mode is the last of the four texts, so once it shows (CW is item 2) the others are
    // expected to be in place.
    EXPECT_TRUE(peers_.WaitUntil([this] { return Form().Combo3.ListIndex() == 2; }));
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text3.Text(), u"100110");
    // This program gives the frequency in kHz: 7025 becomes "7,025.0", the same text that the
    // logbook's 7.0250 gives.
    EXPECT_EQ(Form().Text1.Text(), u"7,025.0");
    std::remove(commands.c_str());
}

}  // namespace
