#pragma once

#include <string_view>

#include "platform/dialogs.h"

namespace viewer {

// A message box with an OK button and the viewer's title, as the watch, the
// alerts and the sound player tell the user of a failure.
void TellUser(platform::Dialogs& dialogs, std::u16string_view text, platform::Form* owner = nullptr);

}  // namespace viewer
