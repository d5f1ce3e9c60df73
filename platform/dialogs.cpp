/*
 * Cuts the filter text at each bar into a flat list, then joins neighbours into pairs.
 */
#include "platform/dialogs.h"

#include "common/text.h"

namespace platform {

std::vector<FileFilter> ParseFileFilter(std::u16string_view filter) {
    std::vector<std::u16string> parts;
    std::size_t start = 1;
    // Positions are 1-based; after a trailing bar start is size + 1, so "A|B|" gives two parts.
    while (start <= filter.size()) {
        const std::size_t bar = common::InStr(filter, u"|", start);
        if (bar == 0) {
            parts.push_back(common::Mid(filter, start));
            break;
        }
        parts.push_back(common::Mid(filter, start, bar - start));
        start = bar + 1;
    }
    std::vector<FileFilter> filters;
    // Testing i + 1 leaves out an unpaired last part.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty() && parts[i + 1].empty()) continue;
        filters.push_back(FileFilter{parts[i], parts[i + 1]});
    }
    return filters;
}

}  // namespace platform
