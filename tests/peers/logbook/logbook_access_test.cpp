// The logbook access on the in-process window bus: the version rule and its
// levels, the search with and without the start offer, the location dialog
// and the stored location.

#include <gtest/gtest.h>

#include "peers/logbook/logbook_access.h"
#include "tests/support/temp_folder.h"
#include "platform/headless/platform.h"

namespace {

using peers::logbook::LogbookLevel;
using platform::FileVersion;
using platform::MessageAnswer;
using platform::OsPlatform;

TEST(LogbookVersionRule, JoinsTheDecimalTextsAndChoosesTheDialect) {
    struct Case {
        FileVersion version;
        std::int32_t number;
        LogbookLevel level;
    };
    const Case cases[] = {
        {{4, 4, 8, 0}, 448, LogbookLevel::Older},  {{4, 4, 9, 3}, 449, LogbookLevel::Older},
        {{4, 9, 0, 0}, 490, LogbookLevel::Unknown}, {{5, 0, 0, 0}, 500, LogbookLevel::Newer},
        {{5, 0, 1, 0}, 501, LogbookLevel::Newer},  {{4, 10, 0, 0}, 4100, LogbookLevel::Newer},
        {{0, 0, 0, 0}, 0, LogbookLevel::Older},    {{4, 8, 12, 0}, 4812, LogbookLevel::Newer},
    };
    for (const Case& c : cases) {
        const auto number = peers::logbook::JoinedVersionNumber(c.version);
        ASSERT_TRUE(number.has_value()) << c.number;
        EXPECT_EQ(*number, c.number);
        EXPECT_EQ(peers::logbook::LevelOfVersion(*number), c.level) << c.number;
    }
    // 65535.65535.65535 joins to fifteen digits: not a number the rule can read.
    EXPECT_EQ(peers::logbook::JoinedVersionNumber({65535, 65535, 65535, 0}), std::nullopt);
    EXPECT_EQ(peers::logbook::JoinedVersionNumber({2147, 48, 3647, 0}), 2147483647);
    EXPECT_EQ(peers::logbook::JoinedVersionNumber({2147, 48, 3648, 0}), std::nullopt);
}

struct LogbookAccessTest : ::testing::Test {
    platform::headless::HeadlessPlatform headless;
    const std::u16string path = u"C:\\Program Files\\HAMLOG\\HAMLOGW.EXE";

    platform::WindowHandle RunLogbook(FileVersion version) {
        headless.windows.SetFileVersion(path, version);
        return headless.windows.RegisterWindow(u"TThwin", u"Turbo HAMLOG", {}, path);
    }
};

TEST_F(LogbookAccessTest, FindsTheRunningLogbookAndReadsPathVersionAndLevel) {
    const auto window = RunLogbook({5, 0, 1, 0});
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows, u"D:\\old\\HAMLOGW.EXE");
    EXPECT_EQ(state.platform, 2);
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows), LogbookLevel::Newer);
    EXPECT_EQ(state.window, window);
    // The running executable replaces the location the user had chosen.
    EXPECT_EQ(state.executablePath, path);
    EXPECT_EQ(state.versionNumber, 501);
    EXPECT_EQ(state.level, LogbookLevel::Newer);
    EXPECT_TRUE(headless.dialogs.Messages().empty());
}

TEST_F(LogbookAccessTest, AnUnreadableVersionGivesNoDialectAndKeepsTheLastNumber) {
    const auto window = RunLogbook({4, 4, 8, 0});
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows);
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows), LogbookLevel::Older);
    headless.windows.UnregisterWindow(window);
    headless.windows.RegisterWindow(u"TThwin", u"Turbo HAMLOG", {}, u"C:\\other\\HAMLOGW.EXE");  // no version resource
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows), LogbookLevel::Unknown);
    EXPECT_EQ(state.versionNumber, 448);
    EXPECT_EQ(state.executablePath, u"C:\\other\\HAMLOGW.EXE");
    EXPECT_TRUE(headless.dialogs.Messages().empty());
}

TEST_F(LogbookAccessTest, OnAnotherPlatformThePathAndVersionStayAsTheyWere) {
    RunLogbook({5, 0, 1, 0});
    headless.windows.SetOsPlatform(OsPlatform::Win32s);
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows, u"D:\\HAMLOG\\HAMLOGW.EXE");
    EXPECT_EQ(state.platform, 0);
    // Version 0 after start: the older dialect.
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows), LogbookLevel::Older);
    EXPECT_EQ(state.executablePath, u"D:\\HAMLOG\\HAMLOGW.EXE");
    EXPECT_EQ(state.versionNumber, 0);
    EXPECT_EQ(peers::logbook::ModulePathOfWindow(headless.windows, state.window, 0), u"");
}

TEST_F(LogbookAccessTest, TheSenderFindsNothingSilently) {
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows);
    state.window = 0x1234;
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows), LogbookLevel::Unknown);
    EXPECT_EQ(state.window, 0u);
    EXPECT_TRUE(headless.dialogs.Messages().empty());
    EXPECT_TRUE(headless.environment.Started().empty());
}

TEST_F(LogbookAccessTest, TheStartOfferAsksAndStartsTheStoredLocationMinimised) {
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows, path);
    headless.dialogs.AnswerNextMessage(MessageAnswer::Yes);
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows, headless.dialogs, headless.environment), LogbookLevel::Unknown);
    ASSERT_EQ(headless.dialogs.Messages().size(), 1u);
    const auto& ask = headless.dialogs.Messages()[0];
    EXPECT_EQ(ask.text, u"Turbo HAMLOG/Winが起動していません。\r\nここで起動しますか？");
    EXPECT_EQ(ask.title, u"Zelk");
    EXPECT_EQ(ask.buttons, platform::MessageButtons::YesNo);
    ASSERT_EQ(headless.environment.Started().size(), 1u);
    const auto& started = headless.environment.Started()[0];
    // The path with its blanks stays one executable, apart from the switch.
    EXPECT_EQ(started.executable, path);
    EXPECT_EQ(started.arguments, u"-iforZelk");
    EXPECT_EQ(started.window, platform::ProgramWindow::MinimizedFocus);
    // Nothing waits for the start: no window in the state yet.
    EXPECT_EQ(state.window, 0u);
}

TEST_F(LogbookAccessTest, TheStartOfferAnsweredNoOrWithoutLocationStartsNothing) {
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows, path);
    headless.dialogs.AnswerNextMessage(MessageAnswer::No);
    peers::logbook::FindLogbook(state, headless.windows, headless.dialogs, headless.environment);
    EXPECT_EQ(headless.dialogs.Messages().size(), 1u);
    EXPECT_TRUE(headless.environment.Started().empty());

    state.executablePath.clear();
    headless.dialogs.AnswerNextMessage(MessageAnswer::Yes);
    peers::logbook::FindLogbook(state, headless.windows, headless.dialogs, headless.environment);
    ASSERT_EQ(headless.dialogs.Messages().size(), 3u);
    const auto& tell = headless.dialogs.Messages()[2];
    EXPECT_EQ(tell.text, u"HAMLOGの場所が設定されていません、「設定」から場所を登録して下さい。");
    EXPECT_EQ(tell.title, u"Zelk");
    EXPECT_EQ(tell.buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(headless.environment.Started().empty());
}

TEST_F(LogbookAccessTest, TheStartOfferIsNotMadeWhileTheLogbookRuns) {
    RunLogbook({4, 4, 9, 0});
    peers::logbook::LogbookState state = peers::logbook::StartLogbookState(headless.windows);
    EXPECT_EQ(peers::logbook::FindLogbook(state, headless.windows, headless.dialogs, headless.environment), LogbookLevel::Older);
    EXPECT_TRUE(headless.dialogs.Messages().empty());
}

TEST(LogbookLocationDialog, OpensInTheStoredFolderElseOnTheProgramsDrive) {
    struct Case {
        std::u16string_view stored, programFolder, folder;
    };
    const Case cases[] = {
        {u"D:\\HAMLOG\\HAMLOGW.EXE", u"C:\\Zelk", u"D:\\HAMLOG"},
        {u"", u"C:\\Program Files\\Zelk", u"C:"},
        {u"HAMLOGW.EXE", u"E:\\Zelk", u"E:"},
        {u"/opt/hamlog/HAMLOGW.EXE", u"/home/op/zelk", u"/opt/hamlog"},
        {u"", u"/home/op/zelk", u"/"},
    };
    for (const Case& c : cases) EXPECT_EQ(peers::logbook::LogbookDialogFolder(c.stored, c.programFolder), c.folder) << c.folder.size();
}

TEST(LogbookLocationDialog, TheChosenFileBecomesTheLocationAndCancelKeepsIt) {
    platform::headless::RecordedDialogs dialogs;
    peers::logbook::LogbookState state;
    state.executablePath = u"D:\\HAMLOG\\HAMLOGW.EXE";
    dialogs.AnswerNextFileOpen(std::nullopt);
    peers::logbook::ChooseLogbookLocation(state, dialogs, u"C:\\Zelk");
    EXPECT_EQ(state.executablePath, u"D:\\HAMLOG\\HAMLOGW.EXE");
    ASSERT_EQ(dialogs.FileOpens().size(), 1u);
    const auto& request = dialogs.FileOpens()[0];
    EXPECT_EQ(request.title, u"Turbo Hamlog/Win の場所を指定します");
    EXPECT_EQ(request.filter, u"(HAMLOGW.EXE)|HAMLOGW.EXE|");
    EXPECT_EQ(request.initialFolder, u"D:\\HAMLOG");
    EXPECT_TRUE(request.mustExist);
    EXPECT_TRUE(request.hideReadOnly);
    dialogs.AnswerNextFileOpen(u"E:\\HL\\HAMLOGW.EXE");
    peers::logbook::ChooseLogbookLocation(state, dialogs, u"C:\\Zelk");
    EXPECT_EQ(state.executablePath, u"E:\\HL\\HAMLOGW.EXE");
}

TEST(LogbookLocationSetting, ReadKeepsOnlyAPathToTheLogbookAndWriteStoresTheState) {
    test_support::TempFolder folder;
    common::SettingsStore settings(folder.Text(), u"Zelk.INI");
    EXPECT_EQ(peers::logbook::ReadLogbookLocation(settings), u"");  // missing key: the section name is dropped too
    settings.WriteSetting(u"HAMLOGpos", u"HAMLOGの場所", u"C:\\HAMLOG\\notepad.exe");
    EXPECT_EQ(peers::logbook::ReadLogbookLocation(settings), u"");
    settings.WriteSetting(u"HAMLOGpos", u"HAMLOGの場所", u"C:\\HAMLOG\\hamlogw.exe");
    EXPECT_EQ(peers::logbook::ReadLogbookLocation(settings), u"C:\\HAMLOG\\hamlogw.exe");
    peers::logbook::LogbookState state;
    state.executablePath = u"D:\\Turbo HAMLOG\\HAMLOGW.EXE";
    peers::logbook::WriteLogbookLocation(settings, state);
    EXPECT_EQ(settings.ReadSetting(u"HAMLOGpos", u"HAMLOGの場所"), u"D:\\Turbo HAMLOG\\HAMLOGW.EXE");
}

}  // namespace
