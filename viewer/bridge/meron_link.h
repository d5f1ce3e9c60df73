#pragma once

#include <string>
#include <string_view>

#include "platform/dialogs.h"
#include "platform/window_services.h"

namespace viewer {

struct PreparedSpot;

// The award-progress program's window title, by which it is found.
inline constexpr std::u16string_view kMeronWindowTitle = u"AJA/JCC/JCG 進捗状況";

// The text handed to the award-progress program: call (with "/" and its
// second part), then "+" code "+" kind "+" frequency "+". No mode.
std::u16string MeronSpotText(const PreparedSpot& spot);

enum class MeronOutcome { Sent, NotRunning, Refused };

// Hands the spot to the award-progress program and brings it to the front;
// a message box says so when it is not running or refuses the text.
MeronOutcome PassSpotToMeron(platform::WindowServices& windows, platform::Dialogs& dialogs,
                             platform::WindowHandle ownWindow, const PreparedSpot& spot);

}  // namespace viewer
