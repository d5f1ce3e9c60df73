#pragma once

#include <string>

#include "peers/logbook/logbook_access.h"
#include "viewer/main_window/page_rules.h"

namespace viewer {

// What the main window knows for the whole run.
struct ViewerState {
    CommandLineMode commandLineMode = CommandLineMode::None;
    std::u16string zelkUrl;         // Zelkurl: the top page and the root of help links
    std::u16string postUrl;         // OrvanespotURL: handed to the sender
    std::u16string currentAddress;  // the last navigation inside the site; stored as LastURL
    peers::logbook::LogbookState logbook;   // the running logbook; its location is HAMLOGの場所
};

}  // namespace viewer
