#pragma once

#include "common/window_placement.h"

namespace viewer {

using common::Placement;
using common::StoredPlacement;

// The main window's designed placement, its size when nothing usable is
// stored, and the width used when only the width is missing.
inline constexpr Placement kMainWindowDesigned{0, 0, 7875, 5655};
inline constexpr int kMainWindowDefaultWidth = 7875;
inline constexpr int kMainWindowDefaultHeight = 5640;
inline constexpr int kMainWindowWidthWhenMissing = 7755;

// Where the main window opens: a stored top outside the screen becomes 0; a
// stored left outside the screen (or no number) gives left 0 and the default
// size; a value that is no number leaves the designed value.
Placement MainWindowPlacement(const StoredPlacement& stored, int screenWidth, int screenHeight);

}  // namespace viewer
