#pragma once

// How a stand-in's main() starts: on the shell of this build (Qt on Linux,
// Win32 on Windows), with the window class its windows are found by, and its
// command line as UTF-8 words.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace standins {

using StandinBody = std::function<int(const platform::Platform& facilities, const std::function<int()>& runEventLoop)>;

int RunStandin(int argc, char** argv, std::u16string_view windowClass, const StandinBody& body);

// The words after the program name, in UTF-8 (Windows: from the system's
// UTF-16 command line, so Japanese presets survive).
std::vector<std::string> CommandWords(int argc, char** argv);

// The value after `name` in the words ("--record PATH"); empty when absent.
std::string OptionValue(const std::vector<std::string>& words, std::string_view name);
bool HasOption(const std::vector<std::string>& words, std::string_view name);
// Every value of a repeated option ("--field 6=7.0250 --field 12=…").
std::vector<std::string> OptionValues(const std::vector<std::string>& words, std::string_view name);

}  // namespace standins
