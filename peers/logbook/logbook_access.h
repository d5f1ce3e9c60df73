#pragma once

// Finding the running logbook and learning about it: its main window (class
// "TThwin"), the path and version of its executable, and the level that tells
// the transfer, the import and the mode dialog which dialect it speaks. Both
// programs use it; only the viewer offers to start the logbook and keeps its
// location in its settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/window_services.h"

namespace peers::logbook {

// The logbook's main window class and the start switch it accepts.
inline constexpr std::u16string_view kLogbookWindowClass = u"TThwin";
inline constexpr std::u16string_view kLogbookStartSwitch = u"-iforZelk";
// The viewer's setting of the logbook location and the file it must name.
inline constexpr std::u16string_view kLogbookLocationSection = u"HAMLOGpos";
inline constexpr std::u16string_view kLogbookLocationKey = u"HAMLOGの場所";
inline constexpr std::u16string_view kLogbookExecutable = u"HAMLOGW.EXE";

// The message dialect: Unknown when no logbook was found, its version could
// not be read or is exactly 4.9.0; Older below it, Newer above it.
enum class LogbookLevel : int { Unknown = 0, Older = 4, Newer = 5 };

// The version number that divides the two dialects.
inline constexpr std::int32_t kDialectBoundary = 490;

// What a program knows about the running logbook, one per program, held by
// its application object for the whole run (the viewer's ViewerState, the
// sender's SenderApp); the main window starts it at load and the searches
// below update it.
struct LogbookState {
    platform::WindowHandle window = 0;  // from the last FindLogbook; 0 when none
    std::u16string executablePath;      // the running executable, or the chosen location
    std::int32_t versionNumber = 0;     // FileVersionNumber of the last successful FindLogbook
    LogbookLevel level = LogbookLevel::Unknown;
    int platform = 0;                   // QueryOsPlatform, read when the main window starts
};

// A fresh state for a main window that starts: the platform read once, the
// stored location (the viewer's setting; empty for the sender).
LogbookState StartLogbookState(platform::WindowServices& windows, std::u16string executablePath = {});

// 1 for the Windows 9x line, 2 for the NT line, 0 for anything else.
int QueryOsPlatform(platform::WindowServices& windows);

// The executable path of the window's process for platforms 1 and 2 (cut at
// a NUL); empty on any other platform or when it cannot be read.
std::u16string ModulePathOfWindow(platform::WindowServices& windows, platform::WindowHandle window, int platform);

// The joined-decimal version rule: the decimal texts of major, minor and
// build joined and read as one number (4.4.9 gives 449, 4.10.0 gives 4100);
// nullopt when the joined text does not fit a 32-bit number.
std::optional<std::int32_t> JoinedVersionNumber(const platform::FileVersion& version);
// The version number of an executable; nullopt when it has no version.
std::optional<std::int32_t> FileVersionNumber(platform::WindowServices& windows, std::u16string_view path);
// The dialect of a version number.
LogbookLevel LevelOfVersion(std::int32_t versionNumber);

// A window's title up to its first NUL; empty when the handle is no window.
std::u16string WindowTitle(platform::WindowServices& windows, platform::WindowHandle window);

// Looks for the logbook's main window and refreshes `state` (the sender's
// form: no start offer). Returns the level it found.
LogbookLevel FindLogbook(LogbookState& state, platform::WindowServices& windows);

// The viewer's form: when no logbook runs, it asks whether to start it and
// starts the stored location minimised with the start switch, without
// waiting for it; `owner` is the window the boxes belong to.
LogbookLevel FindLogbook(LogbookState& state, platform::WindowServices& windows, platform::Dialogs& dialogs,
                         platform::Environment& environment, platform::Form* owner = nullptr);

// The folder the location dialog opens in: the stored path's folder, else the
// drive of the program's folder ("C:"; the root on a system without drives).
std::u16string LogbookDialogFolder(std::u16string_view executablePath, std::u16string_view programFolder);

// The viewer's "Turbo HAMLOGの場所指定": the file dialog for HAMLOGW.EXE; the
// chosen path becomes the location in `state`, cancel changes nothing.
void ChooseLogbookLocation(LogbookState& state, platform::Dialogs& dialogs, std::u16string_view programFolder,
                           platform::Form* owner = nullptr);

// The stored location as the viewer reads it at start: empty unless it
// names HAMLOGW.EXE (in any case).
std::u16string ReadLogbookLocation(const common::SettingsStore& settings);
// Written when the viewer closes: whatever path the state holds then.
void WriteLogbookLocation(common::SettingsStore& settings, const LogbookState& state);

}  // namespace peers::logbook
