/*
 * Takes the words from the system's UTF-16 command line and converts them to UTF-8, leaving out
 * the program name.
 */
#include <windows.h>

#include <shellapi.h>

#include "common/text.h"
#include "tools/standins/kit/standin_options.h"

namespace standins {

std::vector<std::string> CommandWords(int, char**) {
    std::vector<std::string> words;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) return words;
    for (int i = 1; i < count; ++i) {
        const std::wstring_view word(list[i]);
        words.push_back(common::ToUtf8(std::u16string(word.begin(), word.end())));
    }
    // CommandLineToArgvW returns one block for the list and its strings, so a single LocalFree
    // releases both.
    LocalFree(list);
    return words;
}

}  // namespace standins
