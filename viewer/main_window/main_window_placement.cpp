/*
 * Works out where the main window opens, falling back on defaults where the stored values are
 * missing, unreadable or off the screen.
 */
#include "viewer/main_window/main_window_placement.h"

#include "common/text.h"

namespace viewer {

Placement MainWindowPlacement(const StoredPlacement& stored, int screenWidth, int screenHeight) {
    Placement placement = kMainWindowDesigned;
    if (!stored.top) {
        return {0, 0, kMainWindowDefaultWidth, kMainWindowDefaultHeight};
    }
    if (const std::optional<int> top = common::StoredInteger(stored.top)) {
        // On a screen 1080 high, 1079 is kept, while 1080 and -5 become 0. Unreadable text keeps
        // the designed top.
        placement.top = (*top >= 0 && *top < screenHeight) ? *top : 0;
    }
    const std::optional<int> left = common::StoredInteger(stored.left);
    if (left && *left >= 0 && *left < screenWidth) {
        placement.left = *left;
        const std::optional<std::u16string> widthText =
            stored.width ? stored.width : std::optional<std::u16string>(common::ToText(kMainWindowWidthWhenMissing));
        if (const std::optional<int> width = common::StoredInteger(widthText)) placement.width = *width;
        if (const std::optional<int> height = common::StoredInteger(stored.height)) placement.height = *height;
    } else {
        // A bad left also discards the stored width and height, but the top found above stays.
        placement.left = 0;
        placement.width = kMainWindowDefaultWidth;
        placement.height = kMainWindowDefaultHeight;
    }
    return placement;
}

}  // namespace viewer
