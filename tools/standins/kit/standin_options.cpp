/*
 * Looks up options in a plain word list by exact match, with the value in the word after the name.
 */
#include "tools/standins/kit/standin_options.h"

namespace standins {

std::string OptionValue(const std::vector<std::string>& words, std::string_view name) {
    // Stops before the last word, since a name there has no value. The first match wins.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == name) return words[i + 1];
    }
    return {};
}

bool HasOption(const std::vector<std::string>& words, std::string_view name) {
    for (const std::string& word : words) {
        if (word == name) return true;
    }
    return false;
}

std::vector<std::string> OptionValues(const std::vector<std::string>& words, std::string_view name) {
    std::vector<std::string> values;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        // Steps past the value, so a value that equals the name is not taken for another option.
        if (words[i] == name) values.push_back(words[++i]);
    }
    return values;
}

}  // namespace standins
