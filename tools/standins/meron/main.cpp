// The stand-in award-progress program: a window titled exactly
// "AJA/JCC/JCG 進捗状況" that records every text it receives and answers with
// a chosen result, and sends the key-prefixed texts (Meronfreq…, MeronCall…,
// MeronCode…, MeronMode…) to the sender's window: typed into its box, or
// appended as lines to its command file by a test.
//   Meron [--record FILE] [--answer N] [--commands FILE] [--to TITLE]

#include <fstream>

#include "common/copy_data.h"
#include "common/text.h"
#include "platform/forms.h"
#include "platform/program.h"
#include "tools/standins/kit/copy_data_inbox.h"
#include "tools/standins/kit/standin_options.h"

namespace {

constexpr std::u16string_view kMeronTitle = u"AJA/JCC/JCG 進捗状況";
constexpr std::u16string_view kSenderTitle = u"Quillet for Zelk/Tolp";

struct MeronOptions {
    std::string recordPath;
    std::int64_t answer = 0;
    std::string commandsPath;
    std::u16string to{kSenderTitle};
};

class frmMeron : public platform::Form {
public:
    frmMeron(const platform::Platform& facilities, const MeronOptions& options)
        : Form(facilities.shell, u"frmMeron"),
          lblLast(*this, u"lblLast"),
          Text1(*this, u"Text1"),
          Command1(*this, u"Command1", u"送信(&S)"),
          Timer1(*this, u"Timer1"),
          facilities_(facilities),
          options_(options),
          inbox_(facilities, *this, options.recordPath) {
        SetCaption(std::u16string(kMeronTitle));
        Move(900, 900, 6600, 1900);
        lblLast.Move(120, 120, 6200, 300);
        Text1.Move(120, 540, 4600, 330);
        Text1.SetText(u"MeronCallJA1ZZZ");
        Command1.Move(4840, 520, 1500, 380);
        Command1.onClick = [this] { SendToSender(Text1.Text()); };
        Timer1.onTimer = [this] { ReadCommands(); };
        if (!options.commandsPath.empty()) Timer1.SetInterval(100);
        onLoad = [this] {
            inbox_.Open("Meron", [this](const std::u16string& text) {
                lblLast.SetCaption(text);
                return options_.answer;
            });
        };
        onUnload = [this](bool&) { inbox_.Shut(); };
    }

    platform::Label lblLast;
    platform::TextBox Text1;
    platform::CommandButton Command1;
    platform::Timer Timer1;

private:
    void SendToSender(const std::u16string& text) {
        const platform::WindowHandle sender = facilities_.windows.FindWindowByTitle(options_.to);
        const platform::CopyDataMessage message = platform::ToCopyDataMessage(
            facilities_.shell.WindowOf(*this), common::BuildCopyDataText(0, text, common::ByteCountRule::Bytes));
        const auto result = sender == 0 ? std::nullopt : facilities_.windows.SendCopyData(sender, message);
        inbox_.Record().Sent(0, result, message.bytes);
    }

    // Lines a test appended since the last look, each one text to send.
    void ReadCommands() {
        std::ifstream file(options_.commandsPath, std::ios::binary);
        if (!file) return;
        file.seekg(static_cast<std::streamoff>(consumed_));
        std::string line;
        while (std::getline(file, line)) {
            if (file.eof()) break;  // a line still being written
            consumed_ += line.size() + 1;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) SendToSender(common::FromUtf8(line));
        }
    }

    const platform::Platform& facilities_;
    const MeronOptions& options_;
    standins::CopyDataInbox inbox_;
    std::size_t consumed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = standins::CommandWords(argc, argv);
    MeronOptions options;
    options.recordPath = standins::OptionValue(words, "--record");
    options.commandsPath = standins::OptionValue(words, "--commands");
    if (const std::string answer = standins::OptionValue(words, "--answer"); !answer.empty()) options.answer = std::atoll(answer.c_str());
    if (const std::string to = standins::OptionValue(words, "--to"); !to.empty()) options.to = common::FromUtf8(to);
    const platform::ProgramIdentity identity{u"TMeronForm", u"", kMeronTitle};
    return platform::RunProgram({argc, argv}, identity, [&options](const platform::Platform& facilities, const platform::EventLoop& loop) {
        frmMeron meron(facilities, options);
        meron.Show();
        return loop();
    });
}
