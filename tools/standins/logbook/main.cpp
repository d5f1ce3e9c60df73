// The stand-in logbook: main window of class "TThwin", an input window that
// shows the fields it receives, answers to field messages and requests as
// the logbook gives them, and a record file of every message for tests.
//   HAMLOGW.EXE [--record FILE] [--version 4.4.8] [--field N=TEXT]...
//               [--hang SECONDS [--hang-at TAG]] [-iforZelk]
// Without --record the record goes to the file HAMLOG_STANDIN_RECORD names.
// On Windows the version is the executable's version resource (each build
// folder v448, v490, v501 holds one); --version counts on Linux only.

#include <cstdio>
#include <cstdlib>

#include "common/text.h"
#include "platform/program.h"
#include "tools/standins/kit/standin_options.h"
#include "tools/standins/logbook/logbook_windows.h"

namespace {

platform::FileVersion ParseVersion(const std::string& text, platform::FileVersion fallback) {
    int major = 0, minor = 0, build = 0;
    if (std::sscanf(text.c_str(), "%d.%d.%d", &major, &minor, &build) != 3) return fallback;
    return {major, minor, build, 0};
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words = standins::CommandWords(argc, argv);
    standins::LogbookOptions options;
    options.version = ParseVersion(ZELK_LOGBOOK_VERSION, options.version);
    if (const std::string version = standins::OptionValue(words, "--version"); !version.empty()) {
        options.version = ParseVersion(version, options.version);
    }
    options.recordPath = standins::OptionValue(words, "--record");
    // Started by a program that knows nothing of records (the viewer's start
    // offer): the environment names the record file.
    if (const char* path = std::getenv("HAMLOG_STANDIN_RECORD"); options.recordPath.empty() && path != nullptr) options.recordPath = path;
    if (const std::string hang = standins::OptionValue(words, "--hang"); !hang.empty()) options.hangSeconds = std::atoi(hang.c_str());
    if (const std::string tag = standins::OptionValue(words, "--hang-at"); !tag.empty()) options.hangTag = std::strtoull(tag.c_str(), nullptr, 10);
    for (const std::string& preset : standins::OptionValues(words, "--field")) {
        const std::size_t equals = preset.find('=');
        if (equals == std::string::npos) continue;
        options.presets.emplace_back(std::atoi(preset.substr(0, equals).c_str()), common::FromUtf8(preset.substr(equals + 1)));
    }
    for (const std::string& word : words) {
        if (!word.empty() && word[0] == '-' && word.rfind("--", 0) != 0) options.switches += (options.switches.empty() ? "" : " ") + word;
    }
    const platform::ProgramIdentity identity{u"TThwin", u"", u""};
    return platform::RunProgram({argc, argv}, identity, [&options](const platform::Platform& facilities, const platform::EventLoop& loop) {
        standins::frmLogbook logbook(facilities, options);
        logbook.Show();
        return loop();
    });
}
