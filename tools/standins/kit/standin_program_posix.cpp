#include "platform/qt/qt_program.h"
#include "tools/standins/kit/standin_program.h"

namespace standins {

int RunStandin(int argc, char** argv, std::u16string_view windowClass, const StandinBody& body) {
    return platform::qt::RunOnQtShell(argc, argv, body, windowClass);
}

// Needs argc of at least 1, as the range starts after the program name.
std::vector<std::string> CommandWords(int argc, char** argv) { return std::vector<std::string>(argv + 1, argv + argc); }

}  // namespace standins
