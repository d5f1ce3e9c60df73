// A second program for the window bus tests: one window of a given class and
// title that writes every message it gets into a record file, one line each,
// and on request answers by sending back, hangs, or pings another window.
//   window_peer --class C --title T --record FILE [--version 4.4.8]
//               [--echo] [--hang SECONDS] [--ping TITLE]

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "common/text.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "tools/standins/kit/message_record.h"

namespace {

// What the command line asked for. The defaults give a peer that only records and answers;
// hangSeconds of 0 and an empty ping switch those behaviours off.
struct Options {
    std::u16string className = u"PeerClass";
    std::u16string title = u"Peer";
    std::string record;
    platform::FileVersion version{1, 0, 0, 0};
    bool echo = false;
    int hangSeconds = 0;
    std::u16string ping;
};

class PeerForm : public platform::Form {
public:
    PeerForm(const platform::Platform& facilities, const Options& options)
        : Form(facilities.shell, u"PeerForm"), Timer1(*this, u"Timer1"), windows_(facilities.windows), options_(options) {
        SetCaption(options.title);
        SetKeyPreview(true);
        // The hook goes in before "ready" is written, so a test that has seen that line can send
        // at once and find its message recorded.
        onLoad = [this] {
            windows_.InstallMessageHook(Shell().WindowOf(*this), [this](const platform::WindowMessage& m) { return Receive(m); });
            Record("ready");
        };
        onKeyDown = [this](int& keyCode, int shift) { Record("key " + std::to_string(keyCode) + " " + std::to_string(shift)); };
        onUnload = [this](bool&) { windows_.RemoveMessageHook(Shell().WindowOf(*this)); };
        // The target is looked up again on each tick, so the other window may appear later than
        // this one. A send without an answer is recorded as "ping none".
        Timer1.onTimer = [this] {
            const platform::WindowHandle target = windows_.FindWindowByTitle(options_.ping);
            const auto answer = windows_.SendCopyData(target, {Shell().WindowOf(*this), 77, "ping"});
            Record("ping " + std::string(answer ? std::to_string(*answer) : "none"));
        };
        if (!options.ping.empty()) Timer1.SetInterval(200);
    }

    platform::Timer Timer1;

private:
    // An empty result leaves the message to its usual handling; a number is the answer the sender
    // gets. With --echo, tag 106 first sends back tag 1106 with "echo:" before the bytes, and then
    // answers 212.
    std::optional<std::int64_t> Receive(const platform::WindowMessage& message) {
        if (message.kind == platform::WindowMessage::Kind::Close) {
            Record("close");
            return std::nullopt;  // the window closes as usual
        }
        if (message.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
        const platform::CopyDataMessage& data = message.copyData;
        // Recorded before any sleep or echo, so the delivery is on file even when the sender has
        // stopped waiting. Tag 101 with "request" gives "copydata 101 7 72657175657374".
        Record("copydata " + std::to_string(data.tag) + " " + std::to_string(data.bytes.size()) + " " + standins::Hex(data.bytes));
        // Sleeps on the thread that handles messages, so the peer answers nobody until the time is
        // up.
        if (options_.hangSeconds > 0) std::this_thread::sleep_for(std::chrono::seconds(options_.hangSeconds));
        if (options_.echo) {
            // The answer reaches the sender while its send still waits.
            const auto back = windows_.SendCopyData(data.from, {Shell().WindowOf(*this), data.tag + 1000, "echo:" + data.bytes});
            Record("echoed " + std::string(back ? std::to_string(*back) : "none"));
        }
        return static_cast<std::int64_t>(data.tag * 2);
    }

    // Opens and closes the file for each line, so that another process can read the line as soon
    // as this returns. Append mode keeps the earlier lines.
    void Record(const std::string& line) {
        std::ofstream file(options_.record, std::ios::app | std::ios::binary);
        file << line << "\n";
    }

    platform::WindowServices& windows_;
    // A reference to the options in main, which must outlive the form.
    const Options& options_;
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last is skipped, as are unknown ones.
        const bool hasValue = i + 1 < argc;
        if (arg == "--class" && hasValue) options.className = common::FromUtf8(argv[++i]);
        else if (arg == "--title" && hasValue) options.title = common::FromUtf8(argv[++i]);
        else if (arg == "--record" && hasValue) options.record = argv[++i];
        else if (arg == "--echo") options.echo = true;
        else if (arg == "--hang" && hasValue) options.hangSeconds = std::stoi(argv[++i]);
        else if (arg == "--ping" && hasValue) options.ping = common::FromUtf8(argv[++i]);
        else if (arg == "--version" && hasValue) {
            // Parts that are not given stay 0: "4.10" becomes 4, 10, 0, 0.
            int a = 0, b = 0, c = 0;
            std::sscanf(argv[++i], "%d.%d.%d", &a, &b, &c);
            options.version = {a, b, c, 0};
        }
    }
    const platform::ProgramIdentity identity{options.className, u"", options.title};
    return platform::RunProgram({argc, argv}, identity, [&options](const platform::Platform& facilities, const platform::EventLoop& loop) {
        // Registered before the form is shown, so whoever finds the window can already ask for its
        // version. The form lives inside this callback and is gone before the facilities are.
        facilities.windows.RegisterProgramVersion(options.version);
        PeerForm form(facilities, options);
        form.Show();
        return loop();
    });
}
