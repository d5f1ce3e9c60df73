/*
 * Starts programs, opens documents and keeps a single-instance lock for the current user.
 * StartProgram turns one argument text into separate strings with SplitArguments, and OpenHelp
 * goes through OpenDocument; both routes end in Spawn, which notes the new process in children_.
 * Finished children are collected without waiting, at the next Spawn or in the destructor.
 * AnotherInstanceRunning builds a file name with LockFileName inside RuntimeFolder and keeps the
 * locked descriptor in locks_, because closing it would give the lock up.
 */
#include "platform/posix/environment.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "common/text.h"

extern char** environ;

namespace platform::posix {

namespace {

// The features write paths with the Windows separator ("folder\Zelk.HLP").
std::string NativePath(std::u16string_view path) {
    std::string native = common::ToUtf8(path);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
}

// An argument that looks like an option would change what xdg-open does.
std::string AsOperand(std::string path) {
    // "-h.txt" becomes "./-h.txt", which names the same file but no longer starts with a dash.
    if (!path.empty() && path[0] == '-') path = "./" + path;
    return path;
}

// lstat looks at the path itself, so a symbolic link fails the directory test even when it leads
// to a good folder. Mode 0700 passes; 0750 fails, since 077 covers every group and other bit. A
// path that cannot be examined counts as not private.
bool IsPrivateFolder(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Lock names become file names: keep letters, digits and a few marks.
std::string LockFileName(std::u16string_view instanceName) {
    std::string name;
    for (char16_t ch : instanceName) {
        // Different names can meet in one lock file: "a b" and "a/b" both give "a_b.lock".
        const bool plain = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') ||
                           ch == u'-' || ch == u'_' || ch == u'.';
        name.push_back(plain ? static_cast<char>(ch) : '_');
    }
    // An empty name gives "_.lock", and ".x" gives "_.x.lock", so the file is not a hidden one.
    if (name.empty() || name[0] == '.') name.insert(name.begin(), '_');
    return name + ".lock";
}

}  // namespace

// Walks the text once, collecting into current. inArgument is kept apart from current because a
// pair of quotes with nothing between them still makes an (empty) argument. A quote that is not
// closed groups up to the end of the text.
std::vector<std::string> SplitArguments(std::u16string_view arguments) {
    std::vector<std::string> args;
    std::u16string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char16_t ch = arguments[i];
        if (ch == u'\\') {
            std::size_t next = i;
            while (next < arguments.size() && arguments[next] == u'\\') ++next;
            const std::size_t run = next - i;
            if (next < arguments.size() && arguments[next] == u'"') {
                // Backslashes before a quote pair up; an odd one makes the quote literal.
                current.append(run / 2, u'\\');
                // Three backslashes and a quote give one backslash and a literal quote, which is
                // consumed here. Two backslashes and a quote give one backslash, and the quote is
                // left for the next round to open or close a group.
                if (run % 2 == 1) {
                    current.push_back(u'"');
                    i = next;
                } else {
                    i = next - 1;
                }
            } else {
                // Backslashes with no quote after them stay as they are, so C:\dir\file survives
                // unchanged.
                current.append(run, u'\\');
                i = next - 1;
            }
            inArgument = true;
            continue;
        }
        if (ch == u'"') {
            quoted = !quoted;
            inArgument = true;
            continue;
        }
        if ((ch == u' ' || ch == u'\t') && !quoted) {
            if (inArgument) args.push_back(common::ToUtf8(current));
            current.clear();
            inArgument = false;
            continue;
        }
        current.push_back(ch);
        inArgument = true;
    }
    if (inArgument) args.push_back(common::ToUtf8(current));
    return args;
}

std::string RuntimeFolder() {
    // A relative value is ignored, and a folder that fails the privacy test falls through to the
    // one in /tmp.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime == '/') {
        if (IsPrivateFolder(runtime)) return runtime;
    }
    const std::string fallback = "/tmp/zelk-" + std::to_string(geteuid());
    // An existing folder is accepted at this point, normally from an earlier run; the check below
    // decides whether it can be used.
    if (mkdir(fallback.c_str(), 0700) != 0 && errno != EEXIST) return {};
    // Someone else's folder, a link or one others can write is no place for our lock.
    return IsPrivateFolder(fallback) ? fallback : std::string{};
}

PosixEnvironment::PosixEnvironment(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine_ += u" ";
        std::u16string arg = common::FromUtf8(argv[i]);
        // argv arrives without its quotes, so they are put back around an argument with a space or
        // tab: the arguments a b and c become "a b" c.
        const bool blank = arg.find_first_of(u" \t") != std::u16string::npos;
        commandLine_ += blank ? u"\"" + arg + u"\"" : arg;
    }
}

PosixEnvironment::~PosixEnvironment() {
    // Closing the descriptors releases the locks. Children that are still running are left to run
    // on.
    for (auto& [name, fd] : locks_) close(fd);
    ReapChildren();
}

std::u16string PosixEnvironment::ProgramFolder() {
    std::string path(4096, '\0');
    // readlink adds no terminating zero, so the returned length is what cuts the buffer to size.
    const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return u".";
    path.resize(static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return u".";
    if (slash == 0) return u"/";
    return common::FromUtf8(path.substr(0, slash));
}

std::u16string PosixEnvironment::CommandLine() { return commandLine_; }

// Says true just when the lock is held elsewhere. Other failures answer false, so a broken lock
// folder does not keep the program from starting.
bool PosixEnvironment::AnotherInstanceRunning(std::u16string_view instanceName) {
    const std::string name = LockFileName(instanceName);
    // flock belongs to the open file, not the process: opening the file again would collide with
    // our own lock and report us as another instance.
    if (locks_.count(name) != 0) return false;  // we hold it already
    const std::string folder = RuntimeFolder();
    if (folder.empty()) return false;  // no private place to test in: let this one run
    const std::string path = folder + "/" + name;
    // O_CLOEXEC keeps the descriptor out of programs we start; one that inherited it would hold
    // the lock after we exit.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close, which may overwrite it.
        const bool held = errno == EWOULDBLOCK;
        close(fd);
        return held;
    }
    locks_[name] = fd;
    return false;
}

bool PosixEnvironment::StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow) {
    if (executable.empty()) return false;
    std::vector<std::string> argv{NativePath(executable)};
    for (std::string& arg : SplitArguments(arguments)) argv.push_back(std::move(arg));
    return Spawn(argv);
}

bool PosixEnvironment::OpenDocument(std::u16string_view path, WindowHandle, std::u16string_view workingFolder) {
    // The desktop's handler has no owner window to take: the opened program
    // comes up on its own.
    if (path.empty()) return false;
    return Spawn({"xdg-open", AsOperand(NativePath(path))}, NativePath(workingFolder));
}

bool PosixEnvironment::OpenHelp(std::u16string_view helpFile, int) {
    // The desktop's handler opens the file; it has no idea of context numbers.
    return OpenDocument(helpFile, 0, u"");
}

// True means the program was started, not that it succeeded; its exit status is discarded when it
// is reaped.
bool PosixEnvironment::Spawn(const std::vector<std::string>& argv, const std::string& workingFolder) {
    ReapChildren();
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // The started program gets a clean signal state: it would otherwise
    // inherit whatever this thread blocks, and never end on SIGTERM.
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) return false;
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    // An ignored signal stays ignored across exec, so clearing the mask alone would not be enough.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGPIPE, SIGCHLD}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return false;
    }
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    pid_t pid = 0;
    // A bare name such as xdg-open is looked up in PATH; a name with a slash is used as a path.
    const bool searchPath = argv[0].find('/') == std::string::npos;
    const int rc = searchPath ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                              : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (rc != 0) return false;
    children_.push_back(pid);
    return true;
}

// With WNOHANG, 0 means still running and the pid stays listed. A pid means it was reaped now, and
// -1 that there is nothing to wait for; both leave the list.
void PosixEnvironment::ReapChildren() {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [](int pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                    children_.end());
}

}  // namespace platform::posix
