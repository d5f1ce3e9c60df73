/*
 * Reaches a daemon started elsewhere, whose port it reads from a file, and runs the Linux rigctl
 * through the shell under Wine. Rigctl() has the shell write to a temporary file, waits for that
 * file's final name to appear, then reads, deletes and splits it into lines. Frequency() and
 * Mode() return the first of these.
 */
#include <windows.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/rig_daemon.h"

namespace test_support {
namespace {

std::string WholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

RigDaemon::RigDaemon() {
    const std::string port = WholeFile(RIG_DAEMON_PORT_FILE);
    // atoi stops at a line end after the digits; a missing or empty file gives 0.
    port_ = port.empty() ? 0 : std::atoi(port.c_str());
}

// The daemon is not this object's child, so there is nothing to end here.
RigDaemon::~RigDaemon() = default;

std::vector<std::string> RigDaemon::Rigctl(const std::vector<std::string>& arguments) const {
    if (port_ == 0) return {};
    // Wine starts the Linux program itself; its output comes back through a
    // file of the Linux side, renamed into place once whole.
    static int run = 0;
    // The process id keeps parallel test programs apart, and the counter keeps the calls within
    // one apart.
    const std::string name = "/tmp/zelk-rigctl-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++run);
    std::string command = "rigctl -m 2 -r 127.0.0.1:" + std::to_string(port_);
    // The words reach the shell unquoted, so each must be plain text without spaces or shell
    // signs.
    for (const std::string& word : arguments) command += " " + word;
    // The semicolon lets mv run even when rigctl fails, so the wait below need not run its full
    // time.
    std::wstring line = L"Z:\\bin\\sh -c \"" + std::wstring(command.begin(), command.end()) + L" > " +
                        std::wstring(name.begin(), name.end()) + L".part 2>/dev/null; mv " + std::wstring(name.begin(), name.end()) +
                        L".part " + std::wstring(name.begin(), name.end()) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) return {};
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string windowsName = "Z:" + name;
    for (char& c : windowsName) {
        if (c == '/') c = '\\';
    }
    // Waits at most about 10 seconds for the renamed file; if it never comes, the output is empty.
    for (int wait = 0; wait < 500; ++wait) {
        if (GetFileAttributesA(windowsName.c_str()) != INVALID_FILE_ATTRIBUTES) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::string output = WholeFile(windowsName);
    DeleteFileA(windowsName.c_str());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string RigDaemon::Frequency() const {
    const std::vector<std::string> lines = Rigctl({"f"});
    return lines.empty() ? std::string() : lines.front();
}

std::string RigDaemon::Mode() const {
    const std::vector<std::string> lines = Rigctl({"m"});
    return lines.empty() ? std::string() : lines.front();
}

}  // namespace test_support
