/*
 * Finds the logbook window, reads its program's version and turns that into the level. Each early
 * return leaves level 0, while a path or version stored by an earlier search may remain, so the
 * level is the value to judge by.
 */
#include "sender/logbook_lookup.h"

#include "common/text.h"

namespace sender {

int FindLogbook(platform::WindowServices& windows, LogbookState& state) {
    state.window = windows.FindWindowByClass(u"TThwin");
    state.level = 0;
    if (state.window == 0) return 0;
    if (state.platform == platform::OsPlatform::Windows9x || state.platform == platform::OsPlatform::WindowsNT) {
        const std::optional<std::u16string> path = windows.ModulePathOfWindow(state.window);
        if (!path || path->empty()) return 0;
        state.executablePath = *path;
        const std::optional<platform::FileVersion> version = windows.FileVersionOf(*path);
        if (!version) return 0;
        // The parts' decimal texts joined and read as one number: 4.10.0 gives 4100.
        const std::optional<long long> number = common::ToInteger(
            common::ToText(version->major) + common::ToText(version->minor) + common::ToText(version->build));
        if (!number) return 0;
        state.versionNumber = *number;
    }
    // 4.8.5 gives 485 and level 4, 4.9.0 gives exactly 490 and level 0, 4.10.0 gives 4100 and
    // level 5. On other platforms the version already in the state decides.
    state.level = state.versionNumber < 490 ? 4 : state.versionNumber == 490 ? 0 : 5;
    return state.level;
}

}  // namespace sender
