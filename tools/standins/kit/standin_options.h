#pragma once

// A stand-in's command line as UTF-8 words, and its options.

#include <string>
#include <string_view>
#include <vector>

namespace standins {

// The words after the program name, in UTF-8 (Windows: from the system's
// UTF-16 command line, so Japanese presets survive).
std::vector<std::string> CommandWords(int argc, char** argv);

// The value after `name` in the words ("--record PATH"); empty when absent.
std::string OptionValue(const std::vector<std::string>& words, std::string_view name);
bool HasOption(const std::vector<std::string>& words, std::string_view name);
// Every value of a repeated option ("--field 6=7.0250 --field 12=…").
std::vector<std::string> OptionValues(const std::vector<std::string>& words, std::string_view name);

}  // namespace standins
