#pragma once

#include <optional>
#include <string>

namespace viewer {

// A window's outer position and size in twips.
struct Placement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Placement&) const = default;
};

// The main window's designed placement, its size when nothing usable is
// stored, and the width used when only the width is missing.
inline constexpr Placement kMainWindowDesigned{0, 0, 7875, 5655};
inline constexpr int kMainWindowDefaultWidth = 7875;
inline constexpr int kMainWindowDefaultHeight = 5640;
inline constexpr int kMainWindowWidthWhenMissing = 7755;

// The four stored placement values (nullopt: the key is missing).
struct StoredPlacement {
    std::optional<std::u16string> top;
    std::optional<std::u16string> left;
    std::optional<std::u16string> width;
    std::optional<std::u16string> height;
};

// Where the main window opens: a stored top outside the screen becomes 0; a
// stored left outside the screen (or no number) gives left 0 and the default
// size; a value that is no number leaves the designed value.
Placement MainWindowPlacement(const StoredPlacement& stored, int screenWidth, int screenHeight);

}  // namespace viewer
