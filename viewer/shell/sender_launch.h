#pragma once

// "Post Info(&P)": starts the sender beside the viewer, or closes the one
// that runs. The viewer keeps no state about it: the window title decides.

#include <string>
#include <string_view>

#include "platform/environment.h"
#include "platform/window_services.h"

namespace viewer {

// The sender program in the viewer's folder.
#if defined(_WIN32)
inline constexpr std::u16string_view kSenderProgram = u"QUILLET.exe";
#else
inline constexpr std::u16string_view kSenderProgram = u"quillet";
#endif

// The command line the sender gets: the posting address, "=6=" (the cluster
// site's target) and the award-progress link flag.
std::u16string SenderCommandLine(std::u16string_view postUrl, bool meronLink);

// Finds the window titled as the sender: none starts the sender with the
// command line built now, one is posted the close message. Every failure is
// silent.
void ToggleSender(platform::WindowServices& windows, platform::Environment& environment, std::u16string_view postUrl,
                  bool meronLink);

}  // namespace viewer
