// The stand-in notification tool: a window titled exactly "Tolpお知らせツール"
// that records the message it receives and the keystrokes (Alt+X), and
// instead of mailing writes each accepted message to its outbox file beside
// it: the subject (the part after "\MAILTITLE\") and the body, in UTF-8.
// A second start finds the first one running and ends at once.
//   Ravazivu [--record FILE] [--outbox FILE] [--refuse]

#include <ctime>
#include <fstream>

#include "common/text.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "tools/standins/kit/copy_data_inbox.h"
#include "tools/standins/kit/key_label.h"
#include "tools/standins/kit/standin_options.h"

namespace {

constexpr std::u16string_view kToolTitle = u"Tolpお知らせツール";
constexpr std::u16string_view kSubjectMarker = u"\\MAILTITLE\\";

struct ToolOptions {
    std::string recordPath;
    std::string outboxPath;
    bool refuse = false;  // answer below 0: the message is not accepted
};

class frmTolp : public platform::Form {
public:
    frmTolp(const platform::Platform& facilities, const ToolOptions& options)
        : Form(facilities.shell, u"frmTolp"), lblLast(*this, u"lblLast"), lblKeys(*this, u"lblKeys"), keys_(lblKeys),
          options_(options), inbox_(facilities, *this, options.recordPath) {
        SetCaption(std::u16string(kToolTitle));
        Move(1200, 1200, 6000, 1500);
        SetKeyPreview(true);
        lblLast.Move(120, 120, 5700, 300);
        lblKeys.Move(120, 540, 5700, 300);
        onLoad = [this] { inbox_.Open("Tolp", [this](const std::u16string& text) { return Accept(text); }); };
        onKeyDown = [this](int& keyCode, int shift) {
            if (keyCode == platform::keys::kMenu || keyCode == platform::keys::kShift || keyCode == platform::keys::kControl) return;
            inbox_.Record().Key(keyCode, shift);
            keys_.Add((shift & platform::kAltMask ? u"Alt+" : u"") + std::u16string(1, static_cast<char16_t>(keyCode)));
        };
        onUnload = [this](bool&) { inbox_.Shut(); };
    }

    platform::Label lblLast;
    platform::Label lblKeys;

private:
    std::int64_t Accept(const std::u16string& text) {
        if (options_.refuse) return -1;
        lblLast.SetCaption(text);
        WriteToOutbox(text);
        return 1;
    }

    void WriteToOutbox(const std::u16string& text) {
        const std::size_t marker = text.find(kSubjectMarker);
        const std::u16string body = marker == std::u16string::npos ? text : text.substr(0, marker);
        const std::u16string subject = marker == std::u16string::npos ? u"" : text.substr(marker + kSubjectMarker.size());
        std::ofstream outbox(options_.outboxPath, std::ios::app | std::ios::binary);
        const std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
        outbox << "Date: " << stamp << "\nSubject: " << common::ToUtf8(subject) << "\n\n" << common::ToUtf8(body) << "\n.\n";
    }

    standins::KeyLabel keys_;  // what lblKeys shows
    const ToolOptions& options_;
    standins::CopyDataInbox inbox_;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = standins::CommandWords(argc, argv);
    ToolOptions options;
    options.recordPath = standins::OptionValue(words, "--record");
    options.outboxPath = standins::OptionValue(words, "--outbox");
    options.refuse = standins::HasOption(words, "--refuse");
    const platform::ProgramIdentity identity{u"TTolpForm", u"", kToolTitle};
    return platform::RunProgram({argc, argv}, identity, [&options](const platform::Platform& facilities, const platform::EventLoop& loop) {
        if (facilities.windows.FindWindowByTitle(kToolTitle) != 0) return 0;  // already running
        if (options.outboxPath.empty()) options.outboxPath = common::ToUtf8(facilities.environment.ProgramFolder()) + "/Ravazivu-outbox.txt";
        frmTolp tool(facilities, options);
        tool.Show();
        return loop();
    });
}
