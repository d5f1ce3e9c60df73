// The Linux environment: argument splitting, the single-instance lock in a
// private runtime folder, starting programs without a shell, the program's
// folder and command line.

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/environment.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::PosixEnvironment;
using platform::posix::SplitArguments;
// A private folder for one test (XDG_RUNTIME_DIR points into it).
using test_support::TempFolder;

// Points XDG_RUNTIME_DIR at a test folder and puts the old value back at the end of the scope. The
// variable belongs to the whole process, so without this later tests would inherit a deleted
// folder.
class ScopedRuntimeDir {
public:
    explicit ScopedRuntimeDir(const std::string& value) {
        // Copied at once, because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_ = old;
        setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
    }
    ~ScopedRuntimeDir() {
        if (old_.empty()) unsetenv("XDG_RUNTIME_DIR");
        else setenv("XDG_RUNTIME_DIR", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(SplitArguments, FollowsTheWindowsStartUpRules) {
    struct Case {
        std::u16string text;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {u"", {}},
        {u"  -iforZelk  ", {"-iforZelk"}},
        {u"http://spot.example/orvane=6=1", {"http://spot.example/orvane=6=1"}},
        {u"a b\tc", {"a", "b", "c"}},
        {u"\"C:\\Program Files\\Hamlog\\x.txt\" -L", {"C:\\Program Files\\Hamlog\\x.txt", "-L"}},
        {u"say\\\"hi\\\"", {"say\"hi\""}},
        {u"\"a\\\\\" b", {"a\\", "b"}},
        {u"\"\"", {""}},
        {u"東京 大阪", {"東京", "大阪"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitArguments(c.text), c.expected);
}

TEST(PosixEnvironment, CommandLineIsTheTextAfterTheProgramName) {
    char prog[] = "zelk";
    char a1[] = "-L";
    char a2[] = "with blank";
    char a3[] = "MERON";
    // Ends with a null pointer as a real argv does; the count of 4 leaves it out.
    char* argv[] = {prog, a1, a2, a3, nullptr};
    PosixEnvironment environment(4, argv);
    // The blank inside one argument has to be quoted, or splitting the line again would give four
    // arguments instead of three.
    EXPECT_EQ(environment.CommandLine(), u"-L \"with blank\" MERON");
}

TEST(PosixEnvironment, ProgramFolderIsTheExecutablesFolder) {
    PosixEnvironment environment(0, nullptr);
    const std::u16string folder = environment.ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), u'/');
    EXPECT_EQ(fs::path(folder), fs::canonical("/proc/self/exe").parent_path());
}

TEST(PosixEnvironment, TheFirstInstanceHoldsTheNameUntilItEnds) {
    TempFolder temp;
    ScopedRuntimeDir runtime(temp.Path().string());
    // Held by pointer so that the test can end this instance while the others live on.
    auto first = std::make_unique<PosixEnvironment>(0, nullptr);
    PosixEnvironment second(0, nullptr);
    // The question also claims: a false answer means that this instance now holds the name.
    EXPECT_FALSE(first->AnotherInstanceRunning(u"Zelk"));
    EXPECT_FALSE(first->AnotherInstanceRunning(u"Zelk"));  // asking again is no second instance
    EXPECT_TRUE(second.AnotherInstanceRunning(u"Zelk"));
    EXPECT_FALSE(second.AnotherInstanceRunning(u"QUILLET"));  // another name is free
    // Destroying the holder releases the name, which the third instance can then take.
    first.reset();
    PosixEnvironment third(0, nullptr);
    EXPECT_FALSE(third.AnotherInstanceRunning(u"Zelk"));
    // A name with separators stays inside the runtime folder.
    EXPECT_FALSE(third.AnotherInstanceRunning(u"../escape"));
    EXPECT_FALSE(fs::exists(temp.Path().parent_path() / "escape.lock"));
}

TEST(PosixEnvironment, AnOpenRuntimeFolderIsNotUsed) {
    TempFolder temp;
    const fs::path open = temp.Path() / "open";
    fs::create_directory(open);
    // Set explicitly, because the umask would otherwise take rights away from the new folder.
    chmod(open.c_str(), 0777);
    ScopedRuntimeDir runtime(open.string());
    EXPECT_NE(platform::posix::RuntimeFolder(), open.string());
    // The fallback is private to this user.
    const std::string fallback = platform::posix::RuntimeFolder();
    // An empty result means that no folder was found, and then there are no rights to check.
    if (!fallback.empty()) {
        struct stat st {};
        // lstat looks at the entry itself, so a symbolic link would not pass with the rights of
        // its target.
        ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
        // The mask 077 covers all rights of group and others, and none of them may be set.
        EXPECT_EQ(st.st_mode & 077, 0u);
        EXPECT_EQ(st.st_uid, geteuid());
    }
}

// A program in a folder with a blank that writes each argument on a line.
TEST(PosixEnvironment, StartProgramKeepsTheExecutableApartFromItsArguments) {
    TempFolder temp;
    const fs::path folder = temp.Path() / "Program Files";
    fs::create_directory(folder);
    const fs::path script = folder / "echo args.sh";
    const fs::path out = temp.Path() / "args.txt";
    {
        // The inner block closes the script before it is started; Linux refuses to run a file that
        // is still open for writing.
        std::ofstream file(script);
        // The output is written under a .part name and then renamed, so once the final name exists
        // its content is complete.
        file << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << ".part'\nmv '" << out.string()
             << ".part' '" << out.string() << "'\n";
    }
    chmod(script.c_str(), 0755);
    PosixEnvironment environment(0, nullptr);
    std::u16string path;
    for (char ch : script.string()) path.push_back(static_cast<char16_t>(ch));
    // With no shell in between, ";rm" arrives as a plain third argument, and the quotes keep "two
    // words" together.
    ASSERT_TRUE(environment.StartProgram(path, u"-iforZelk \"two words\" ;rm", platform::ProgramWindow::NormalFocus));
    // Waits at most 500 times 10 ms, about five seconds, as the program runs on its own after the
    // start.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    EXPECT_EQ(text.str(), "-iforZelk\ntwo words\n;rm\n");
    // A program that cannot be run must be reported by the call itself, not just by the child
    // ending.
    EXPECT_FALSE(environment.StartProgram(u"/no/such/program", u"", platform::ProgramWindow::NormalFocus));
    EXPECT_FALSE(environment.StartProgram(u"", u"x", platform::ProgramWindow::NormalFocus));
}

// The desktop's opener (an xdg-open of the test's own, first on PATH) gets
// the document and works in the folder asked for.
TEST(PosixEnvironment, OpenDocumentStartsTheOpenerInTheWorkingFolder) {
    TempFolder temp;
    const fs::path bin = temp.Path() / "bin";
    const fs::path work = temp.Path() / "viewer folder";
    fs::create_directory(bin);
    fs::create_directory(work);
    const fs::path out = temp.Path() / "opened.txt";
    {
        std::ofstream file(bin / "xdg-open");
        file << "#!/bin/sh\n{ pwd; printf '%s\\n' \"$@\"; } > '" << out.string() << ".part'\nmv '" << out.string() << ".part' '"
             << out.string() << "'\n";
    }
    chmod((bin / "xdg-open").c_str(), 0755);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    PosixEnvironment environment(0, nullptr);
    std::u16string folder;
    for (char ch : work.string()) folder.push_back(static_cast<char16_t>(ch));
    const bool opened = environment.OpenDocument(folder + u"\\list.XLS", 0, folder);
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_TRUE(opened);
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream result(out);
    std::stringstream text;
    text << result.rdbuf();
    EXPECT_EQ(text.str(), work.string() + "\n" + work.string() + "/list.XLS\n");
    EXPECT_FALSE(environment.OpenDocument(u"", 0, folder));
}

// Whatever the starting thread blocks, the started program must not inherit.
TEST(PosixEnvironment, StartedProgramsGetAnUnblockedSignalMask) {
    TempFolder temp;
    const fs::path out = temp.Path() / "status.txt";
    sigset_t block, old;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    // Blocked before the start, since a child takes over the signal mask of the thread that
    // creates it and keeps it when it runs another program.
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &block, &old), 0);
    PosixEnvironment environment(0, nullptr);
    std::u16string arguments = u"/proc/self/status ";
    for (char ch : out.string()) arguments.push_back(static_cast<char16_t>(ch));
    // cp keeps the mask it was started with and copies its own status.
    const bool started = environment.StartProgram(u"/bin/cp", arguments, platform::ProgramWindow::NormalFocus);
    // Restored before the assertion, so a failed start does not leave SIGTERM blocked for later
    // tests.
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(started);
    std::string blocked;
    for (int i = 0; i < 500 && blocked.empty(); ++i) {
        std::ifstream status(out);
        std::string line;
        // A last line without its newline sets eof and is skipped, so a copy still being written
        // cannot yield half a mask.
        while (std::getline(status, line) && !status.eof()) {
            if (line.rfind("SigBlk:", 0) == 0) blocked = line;
        }
        if (blocked.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The mask is hexadecimal with one bit for each signal. An inherited block of SIGTERM, signal
    // 15, would show as 0000000000004000.
    EXPECT_EQ(blocked, "SigBlk:\t0000000000000000");
}

}  // namespace
