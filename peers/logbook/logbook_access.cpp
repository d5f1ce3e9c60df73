/*
 * Finds the logbook's window, reads the path and version of the program behind it, and derives
 * from them the level that selects the message dialect. The results gather in a LogbookState,
 * which StartLogbookState must prepare first because the search depends on the platform number
 * stored there. Both FindLogbook forms run the same search; the longer one can also offer to start
 * the program from the stored path. The remaining functions choose, load and save that path.
 */
#include "peers/logbook/logbook_access.h"

#include <limits>

#include "common/text.h"

namespace peers::logbook {

using common::InStr;
using common::Left;
using common::UCase;
using common::UpToNul;

namespace {

constexpr std::u16string_view kViewerTitle = u"Zelk";
constexpr std::u16string_view kNotRunning = u"Turbo HAMLOG/Winが起動していません。\r\nここで起動しますか？";
constexpr std::u16string_view kNoLocation = u"HAMLOGの場所が設定されていません、「設定」から場所を登録して下さい。";
constexpr std::u16string_view kDialogTitle = u"Turbo Hamlog/Win の場所を指定します";
constexpr std::u16string_view kDialogFilter = u"(HAMLOGW.EXE)|HAMLOGW.EXE|";

// Steps 1 to 4 of the search, shared by both forms; state.window tells
// whether a window was there.
LogbookLevel Search(LogbookState& state, platform::WindowServices& windows) {
    state.window = windows.FindWindowByClass(kLogbookWindowClass);
    // The path and version number are left as they were, so a stored location survives a failed
    // search and can still be used to start the logbook.
    if (state.window == 0) {
        state.level = LogbookLevel::Unknown;
        return state.level;
    }
    // On platform 0 neither the path nor the version is read, and the level below comes from the
    // number already in the state.
    if (state.platform == 1 || state.platform == 2) {
        // A running logbook's own path replaces the stored location.
        state.executablePath = ModulePathOfWindow(windows, state.window, state.platform);
        const std::optional<std::int32_t> number =
            state.executablePath.empty() ? std::nullopt : FileVersionNumber(windows, state.executablePath);
        if (!number) {
            // No version resource or an unreadable number: no dialect, no message.
            state.level = LogbookLevel::Unknown;
            // Returns before versionNumber is assigned, so it still holds the last number that
            // could be read; the level has to be checked before relying on it.
            return state.level;
        }
        state.versionNumber = *number;
    }
    state.level = LevelOfVersion(state.versionNumber);
    return state.level;
}

}  // namespace

LogbookState StartLogbookState(platform::WindowServices& windows, std::u16string executablePath) {
    LogbookState state;
    state.executablePath = std::move(executablePath);
    state.platform = QueryOsPlatform(windows);
    return state;
}

int QueryOsPlatform(platform::WindowServices& windows) {
    switch (windows.QueryOsPlatform()) {
    case platform::OsPlatform::Windows9x: return 1;
    case platform::OsPlatform::WindowsNT: return 2;
    default: return 0;
    }
}

// A failed reading becomes an empty string, which Search treats as having no version.
std::u16string ModulePathOfWindow(platform::WindowServices& windows, platform::WindowHandle window, int platform) {
    if (platform != 1 && platform != 2) return {};
    return UpToNul(windows.ModulePathOfWindow(window).value_or(std::u16string()));
}

std::optional<std::int32_t> JoinedVersionNumber(const platform::FileVersion& version) {
    // A negative part would put a minus sign into the joined text, and the digit arithmetic below
    // would turn it into a wrong number.
    if (version.major < 0 || version.minor < 0 || version.build < 0) return std::nullopt;
    const std::string joined = std::to_string(version.major) + std::to_string(version.minor) + std::to_string(version.build);
    std::int64_t value = 0;
    for (char digit : joined) {
        // The limit is tested after each digit, so the value before this step is at most
        // 2147483647 and ten times that plus 9 fits easily in 64 bits.
        value = value * 10 + (digit - '0');
        if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> FileVersionNumber(platform::WindowServices& windows, std::u16string_view path) {
    const std::optional<platform::FileVersion> version = windows.FileVersionOf(path);
    if (!version) return std::nullopt;
    return JoinedVersionNumber(*version);
}

// Exactly the boundary belongs to neither dialect: 449 is Older, 490 is Unknown and 491 is Newer.
LogbookLevel LevelOfVersion(std::int32_t versionNumber) {
    if (versionNumber < kDialectBoundary) return LogbookLevel::Older;
    if (versionNumber == kDialectBoundary) return LogbookLevel::Unknown;
    return LogbookLevel::Newer;
}

std::u16string WindowTitle(platform::WindowServices& windows, platform::WindowHandle window) {
    return UpToNul(windows.WindowTitle(window).value_or(std::u16string()));
}

LogbookLevel FindLogbook(LogbookState& state, platform::WindowServices& windows) {
    return Search(state, windows);
}

// The returned level is the one from the search, even after a start. The program is not waited for
// or looked up again, so the state still has no window and the caller must search again later.
LogbookLevel FindLogbook(LogbookState& state, platform::WindowServices& windows, platform::Dialogs& dialogs,
                         platform::Environment& environment, platform::Form* owner) {
    const LogbookLevel level = Search(state, windows);
    if (state.window != 0) return level;
    platform::MessageBoxRequest ask;
    ask.text = std::u16string(kNotRunning);
    ask.title = std::u16string(kViewerTitle);
    ask.buttons = platform::MessageButtons::YesNo;
    ask.owner = owner;
    if (dialogs.ShowMessage(ask) != platform::MessageAnswer::Yes) return level;
    // Saying yes is not enough without a stored path; the user is told to register one and nothing
    // is started.
    if (state.executablePath.empty()) {
        platform::MessageBoxRequest tell;
        tell.text = std::u16string(kNoLocation);
        tell.title = std::u16string(kViewerTitle);
        tell.owner = owner;
        dialogs.ShowMessage(tell);
        return level;
    }
    // The executable is named apart from its switch, so a path with blanks is
    // never split; a location that is no longer valid fails silently.
    environment.StartProgram(state.executablePath, kLogbookStartSwitch, platform::ProgramWindow::MinimizedFocus);
    return level;
}

// "C:\HAMLOG\HAMLOGW.EXE" opens in "C:\HAMLOG". A stored name without any separator has no folder,
// so it falls through to the program's folder, where "D:\Zelk" gives "D:".
std::u16string LogbookDialogFolder(std::u16string_view executablePath, std::u16string_view programFolder) {
    if (!executablePath.empty()) {
        const std::size_t separator = executablePath.find_last_of(u"\\/");
        if (separator != std::u16string_view::npos) return std::u16string(executablePath.substr(0, separator));
    }
    // A folder without a drive (a Linux path) opens at the root instead.
    if (programFolder.size() >= 2 && programFolder[1] != u':' && programFolder[0] == u'/') return u"/";
    return Left(programFolder, 2);
}

void ChooseLogbookLocation(LogbookState& state, platform::Dialogs& dialogs, std::u16string_view programFolder,
                           platform::Form* owner) {
    platform::FileOpenRequest request;
    request.title = std::u16string(kDialogTitle);
    request.filter = std::u16string(kDialogFilter);
    request.initialFolder = LogbookDialogFolder(state.executablePath, programFolder);
    request.mustExist = true;
    request.hideReadOnly = true;
    request.owner = owner;
    // Cancel returns no value and leaves the path alone. A choice changes only the state; it
    // reaches the settings through WriteLogbookLocation.
    if (std::optional<std::u16string> chosen = dialogs.ShowFileOpen(request)) state.executablePath = std::move(*chosen);
}

std::u16string ReadLogbookLocation(const common::SettingsStore& settings) {
    std::u16string location = settings.ReadSetting(kLogbookLocationSection, kLogbookLocationKey);
    // The name may stand anywhere in the text, and because the text is upper-cased first, the
    // constant must stay in capitals. A rejected location becomes empty, which FindLogbook treats
    // as not set.
    if (InStr(UCase(location), kLogbookExecutable) == 0) location.clear();
    return location;
}

// Nothing is checked here; a path that does not name the expected executable is dropped by
// ReadLogbookLocation when it is next read.
void WriteLogbookLocation(common::SettingsStore& settings, const LogbookState& state) {
    settings.WriteSetting(kLogbookLocationSection, kLogbookLocationKey, state.executablePath);
}

}  // namespace peers::logbook
