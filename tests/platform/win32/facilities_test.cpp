// The Windows facilities: dialog texts, the program's environment, the
// clipboard bitmap, and the window services on windows of our own.

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/clipboard.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/environment.h"
#include "platform/win32/window_services.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using namespace platform;
using namespace platform::win32;

// The expected strings carry an explicit length because a wide literal would otherwise end at its
// first NUL. "(HAMLOGW.EXE)" is 13 characters, its NUL makes 14, the pattern brings it to 25 and
// the two closing NULs to 27. The bar at the end of the first filter is optional: the second
// filter has none and still ends in two NULs.
TEST(Win32Dialogs, FilterTextBecomesTheNulSeparatedList) {
    EXPECT_EQ(NativeFileFilter(u"(HAMLOGW.EXE)|HAMLOGW.EXE|"), std::wstring(L"(HAMLOGW.EXE)\0HAMLOGW.EXE\0\0", 27));
    EXPECT_EQ(NativeFileFilter(u"Sound (*.wav;*.mid)|*.wav;*.mid|All|*.*"),
              std::wstring(L"Sound (*.wav;*.mid)\0*.wav;*.mid\0All\0*.*\0\0", 41));
    // Even an empty filter gives the two NULs that end a list.
    EXPECT_EQ(NativeFileFilter(u""), std::wstring(L"\0\0", 2));
}

TEST(Win32Dialogs, ButtonsIconsAndAnswers) {
    MessageBoxRequest request;
    request.buttons = MessageButtons::YesNo;
    request.icon = MessageIcon::Question;
    // Only the button and icon bits are compared, so other style bits may be set without failing
    // the test.
    EXPECT_EQ(MessageBoxStyle(request) & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    request.buttons = MessageButtons::Ok;
    request.icon = MessageIcon::Exclamation;
    EXPECT_EQ(MessageBoxStyle(request) & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
    struct Case {
        MessageButtons buttons;
        int result;
        MessageAnswer answer;
    };
    // A result of 0 names no button. A Yes/No box then answers No, so a question is never taken as
    // agreed to, while a box with only OK has one answer whatever the result.
    for (const Case& c : std::vector<Case>{{MessageButtons::YesNo, IDYES, MessageAnswer::Yes},
                                           {MessageButtons::YesNo, IDNO, MessageAnswer::No},
                                           {MessageButtons::YesNo, 0, MessageAnswer::No},  // closed another way
                                           {MessageButtons::Ok, IDOK, MessageAnswer::Ok},
                                           {MessageButtons::Ok, 0, MessageAnswer::Ok}}) {
        EXPECT_EQ(MessageBoxAnswer(c.buttons, c.result), c.answer) << c.result;
    }
}

// Answers the system's dialog that is up: a timer runs inside its modal loop.
struct DialogAnswer {
    // The state is static because a timer procedure gets no pointer of the caller's. One dialog
    // can be armed at a time.
    static inline std::wstring title;
    static inline std::wstring seenText;
    static inline int button = 0;
    static inline std::wstring fileName;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        // #32770 is the window class of the system's dialogs. The title has to match in full, so
        // it picks out the armed dialog among others that may be open.
        HWND dialog = FindWindowW(L"#32770", title.c_str());
        // The dialog may not be up yet. The timer is left running, so the search is made again at
        // the next tick.
        if (dialog == nullptr) return;
        // Stopped before the button is pressed, so that a later tick cannot answer the next dialog
        // with the same title.
        KillTimer(nullptr, id);
        wchar_t text[512] = {};
        GetDlgItemTextW(dialog, 0xFFFF, text, 512);  // the message of a message box
        seenText = text;
        if (!fileName.empty()) SetDlgItemTextW(dialog, 0x47C, fileName.c_str());  // the name box of the open dialog
        // Posted, not sent: the tick returns first and the dialog's own loop then handles the
        // button as a click.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
    }
    // Call this before the call that shows the dialog, since that call does not return until the
    // dialog is answered. The text seen is cleared, so a test cannot pass on what an earlier box
    // showed.
    static void Arm(std::wstring boxTitle, int answer, std::wstring name = L"") {
        title = std::move(boxTitle);
        button = answer;
        fileName = std::move(name);
        seenText.clear();
        // Without a window the system picks the timer's id and hands it to Tick, which needs it to
        // stop the timer. The tick comes on this thread, through whichever message loop is
        // running, here the dialog's.
        SetTimer(nullptr, 0, 50, &Tick);
    }
};

// Each ShowMessage is armed first with the box's title and the button to press. The same request
// is used three times, and only the button set changes for the last.
TEST(Win32Dialogs, MessageBoxesShowTheTextsAndGiveTheAnswerOfTheButtonPressed) {
    Win32Shell shell;
    Win32Dialogs dialogs(shell);
    MessageBoxRequest request{u"HAMLOGが見つかりません。", u"Zelk", MessageButtons::YesNo, MessageIcon::Question, nullptr};
    DialogAnswer::Arm(L"Zelk", IDYES);
    EXPECT_EQ(dialogs.ShowMessage(request), MessageAnswer::Yes);
    EXPECT_EQ(DialogAnswer::seenText, L"HAMLOGが見つかりません。");
    DialogAnswer::Arm(L"Zelk", IDNO);
    EXPECT_EQ(dialogs.ShowMessage(request), MessageAnswer::No);
    request.buttons = MessageButtons::Ok;
    DialogAnswer::Arm(L"Zelk", IDOK);
    EXPECT_EQ(dialogs.ShowMessage(request), MessageAnswer::Ok);
}

// Where the message box that is up lies, with its OK button, and the work
// area of its screen; then it is answered.
struct BoxPlace {
    static inline RECT box{}, ok{}, screen{};
    static inline bool seen = false;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        HWND dialog = FindWindowW(L"#32770", L"Quillet");
        if (dialog == nullptr) return;
        KillTimer(nullptr, id);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTONEAREST), &monitor);
        screen = monitor.rcWork;
        GetWindowRect(dialog, &box);
        GetWindowRect(GetDlgItem(dialog, IDOK), &ok);
        seen = true;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }
    static bool Inside(const RECT& r) {
        return r.left >= screen.left && r.top >= screen.top && r.right <= screen.right && r.bottom <= screen.bottom;
    }
};

TEST(Win32Dialogs, AHugeTextGivesABoxThatFitsOnTheScreenWithItsButton) {
    Win32Shell shell;
    Win32Dialogs dialogs(shell);
    // A site's refusal of thousands of lines, and one line without a blank,
    // both ending in the write error.
    std::u16string lines = u"<ERROR>";
    for (int i = 0; i < 5000; ++i) lines += u"refused " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u"\r\n";
    const std::u16string texts[] = {lines + u"\r\n書き込みエラーです。",
                                    u"<ERROR>" + std::u16string(200000, u'X') + u"\r\n書き込みエラーです。"};
    for (const std::u16string& text : texts) {
        BoxPlace::seen = false;
        SetTimer(nullptr, 0, 50, &BoxPlace::Tick);
        EXPECT_EQ(dialogs.ShowMessage({text, u"Quillet", MessageButtons::Ok, MessageIcon::None, nullptr}), MessageAnswer::Ok);
        ASSERT_TRUE(BoxPlace::seen);
        EXPECT_TRUE(BoxPlace::Inside(BoxPlace::box))
            << BoxPlace::box.right - BoxPlace::box.left << " x " << BoxPlace::box.bottom - BoxPlace::box.top << " on a work area of "
            << BoxPlace::screen.right - BoxPlace::screen.left << " x " << BoxPlace::screen.bottom - BoxPlace::screen.top;
        EXPECT_TRUE(BoxPlace::Inside(BoxPlace::ok));
        EXPECT_GT(BoxPlace::ok.bottom, BoxPlace::ok.top);
    }
}

TEST(Win32Dialogs, TheOpenDialogGivesTheChosenPathOrNothingWhenCancelled) {
    Win32Shell shell;
    Win32Dialogs dialogs(shell);
    // The test program's own path serves as the file to choose: it surely exists, and it is an
    // .exe as the filter asks.
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    FileOpenRequest request;
    request.title = u"Turbo HAMLOGの場所指定";
    request.filter = u"(*.exe)|*.exe|";
    DialogAnswer::Arm(L"Turbo HAMLOGの場所指定", IDCANCEL);
    EXPECT_EQ(dialogs.ShowFileOpen(request), std::nullopt);
    DialogAnswer::Arm(L"Turbo HAMLOGの場所指定", IDOK, self);
    const auto chosen = dialogs.ShowFileOpen(request);
    ASSERT_TRUE(chosen);
    // Compared without regard to case, as Windows file names are, because the dialog may give the
    // path back in another case. The -1 lengths mean that both strings end at their NUL.
    EXPECT_EQ(CompareStringOrdinal(WidePtr(*chosen), -1, self, -1, TRUE), CSTR_EQUAL);
}

TEST(Win32Environment, CommandLineArgumentsFollowTheProgramName) {
    struct Case {
        std::u16string line, arguments;
    };
    // A quoted program name ends at its closing quote, so the blank in "Program Files" does not
    // split it; an unquoted one ends at the first blank. All blanks before the arguments are
    // dropped, as the two in "zelk.exe  -m" show. A quote that is never closed takes the rest of
    // the line as the program name, which leaves no arguments.
    for (const Case& c : std::vector<Case>{{u"\"C:\\Program Files\\Zelk\\zelk.exe\" -L MERON", u"-L MERON"},
                                           {u"zelk.exe  -m", u"-m"},
                                           {u"\"C:\\a b\\zelk.exe\"", u""},
                                           {u"zelk", u""},
                                           {u"\"unterminated -L", u""}}) {
        EXPECT_EQ(ArgumentsOf(c.line), c.arguments);
    }
    // The program is put in quotes so that a blank in its path cannot end the name early. With no
    // arguments nothing follows the closing quote, not even a blank.
    EXPECT_EQ(ProcessCommandLine(u"C:\\Program Files\\Quillet\\quillet.exe", u"http://x/=6=0"),
              u"\"C:\\Program Files\\Quillet\\quillet.exe\" http://x/=6=0");
    EXPECT_EQ(ProcessCommandLine(u"C:\\HAMLOG\\HAMLOGW.EXE", u""), u"\"C:\\HAMLOG\\HAMLOGW.EXE\"");
}

TEST(Win32Environment, ProgramFolderSingleInstanceAndFailedStarts) {
    Win32Environment environment;
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\'));
    EXPECT_EQ(environment.ProgramFolder(), FromWide(folder));

    const std::u16string name = u"ZelkTest" + FromWide(std::to_wstring(GetCurrentProcessId()));
    EXPECT_FALSE(environment.AnotherInstanceRunning(name));
    Win32Environment second;
    EXPECT_TRUE(second.AnotherInstanceRunning(name));

    EXPECT_FALSE(environment.StartProgram(u"C:\\no such folder\\none.exe", u"-x", ProgramWindow::NormalFocus));
    EXPECT_FALSE(environment.StartProgram(u"", u"", ProgramWindow::NormalFocus));
    EXPECT_FALSE(environment.OpenDocument(u"", 0, u""));
}

TEST(Win32Environment, AProgramInAFolderWithBlanksStartsByItsOwnPath) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // Both the folder and the file name hold blanks, so a command line without quotes would be
    // split in the wrong place.
    const std::wstring folder = std::wstring(temp) + L"zelk test " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring copy = folder + L"\\copy of test.exe";
    // FALSE lets the copy replace one left by an earlier run.
    ASSERT_TRUE(CopyFileW(self, copy.c_str(), FALSE));
    Win32Environment environment;
    // The copy lists its tests and ends; it starts only if its path was kept whole.
    EXPECT_TRUE(environment.StartProgram(FromWide(copy), u"--gtest_list_tests", ProgramWindow::Hidden));
    // Windows does not delete a program file while it runs, so the deletion is tried until the
    // copy has ended, for at most 100 times 100 ms, about ten seconds. The folder can go only once
    // it is empty.
    for (int attempt = 0; attempt < 100 && !DeleteFileW(copy.c_str()); ++attempt) Sleep(100);
    RemoveDirectoryW(folder.c_str());
}

// Builds a bitmap as the clipboard holds it: the header, then the palette, then the pixels, with
// no file header before them. Nothing is padded here, so the caller gives each row already filled
// up to a multiple of four bytes.
std::string Dib(int width, int height, int bits, const std::vector<std::uint8_t>& palette, const std::vector<std::uint8_t>& pixels,
                std::uint32_t compression = BI_RGB) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = compression;
    // A palette entry takes four bytes, so the eight bytes of the palette test count as two
    // colours.
    header.biClrUsed = static_cast<DWORD>(palette.size() / 4);
    std::string data(reinterpret_cast<const char*>(&header), sizeof(header));
    data.append(palette.begin(), palette.end());
    data.append(pixels.begin(), pixels.end());
    return data;
}

// The size goes along with the pointer, so the decoder can tell when the data is shorter than its
// header promises.
std::optional<Picture> Decode(const std::string& dib) {
    return DecodeDib(reinterpret_cast<const std::uint8_t*>(dib.data()), dib.size());
}

// The shell opens a document in the working folder it is given: a command
// file, opened by its "open" verb, writes the folder it runs in.
TEST(Win32Environment, ADocumentOpensInTheWorkingFolderGiven) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + L"zelk open " + std::to_wstring(GetCurrentProcessId());
    const std::wstring work = base + L"\\work folder";
    CreateDirectoryW(base.c_str(), nullptr);
    CreateDirectoryW(work.c_str(), nullptr);
    const std::wstring script = base + L"\\where.cmd";
    ASSERT_TRUE(platform::win32::testing::WriteWholeFile(script, "@cd > where.txt\r\n"));
    Win32Environment environment;
    Win32Shell shell;
    Form owner(shell, u"MAILcfg");
    owner.Show();
    ASSERT_TRUE(environment.OpenDocument(FromWide(script), shell.WindowOf(owner), FromWide(work)));
    const std::wstring written = work + L"\\where.txt";
    std::string folder;
    for (int i = 0; i < 200; ++i) {
        folder = platform::win32::testing::ReadWholeFile(written);
        if (folder.find('\n') != std::string::npos) break;
        Sleep(50);
    }
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
    const std::wstring shown(folder.begin(), folder.end());
    EXPECT_EQ(lstrcmpiW(shown.c_str(), work.c_str()), 0) << folder;
    owner.Unload();
    for (int i = 0; i < 50 && !DeleteFileW(written.c_str()) && GetFileAttributesW(written.c_str()) != INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
    DeleteFileW(script.c_str());
    RemoveDirectoryW(work.c_str());
    RemoveDirectoryW(base.c_str());
}

TEST(Win32ClipboardDib, LayoutsTheClipboardHolds) {
    // 24 bits, bottom-up rows padded to four bytes: blue, green, red.
    const auto bottomUp = Decode(Dib(2, 2, 24, {}, {0, 0, 255, 0, 255, 0, 0, 0, /* row 2 */ 255, 0, 0, 255, 255, 255, 0, 0}));
    ASSERT_TRUE(bottomUp);
    // A row of two pixels is 6 bytes, padded to 8. The first row stored, red and green, is the
    // bottom one, so it comes last in the picture; the second, blue and white, comes first. Each
    // result is 0xRRGGBB: the stored bytes 0, 0, 255 become 0xFF0000.
    EXPECT_EQ(bottomUp->pixels, (std::vector<std::uint32_t>{0x0000FF, 0xFFFFFF, 0xFF0000, 0x00FF00}));
    // 32 bits top-down (a negative height).
    const auto topDown = Decode(Dib(1, -2, 32, {}, {1, 2, 3, 0, 4, 5, 6, 0}));
    ASSERT_TRUE(topDown);
    // With a negative height the rows are already in order from the top. The bytes 1, 2, 3 become
    // 0x030201, and the fourth byte is dropped.
    EXPECT_EQ(topDown->pixels, (std::vector<std::uint32_t>{0x030201, 0x060504}));
    // 8 bits through a palette of two entries.
    const auto palette = Decode(Dib(2, 1, 8, {10, 20, 30, 0, 40, 50, 60, 0}, {1, 0, 0, 0}));
    ASSERT_TRUE(palette);
    // The pixel bytes are indexes, 1 and then 0; the other two bytes pad the row. Entry 1 holds
    // 40, 50, 60 as blue, green, red, which is 0x3C3228.
    EXPECT_EQ(palette->pixels, (std::vector<std::uint32_t>{0x3C3228, 0x1E140A}));
    // Cut short, compressed or empty: no picture.
    EXPECT_FALSE(Decode(Dib(4, 4, 24, {}, {1, 2, 3})));
    EXPECT_FALSE(Decode(Dib(2, 2, 8, {}, std::vector<std::uint8_t>(8), BI_RLE8)));
    EXPECT_FALSE(DecodeDib(nullptr, 0));
}

TEST(Win32Clipboard, ABitmapIsTakenAndTheClipboardEmptied) {
    Win32Shell shell;
    Win32Clipboard clipboard(shell);
    // The clipboard is shared with the whole session, so whatever is on it must go before the test
    // can expect to find no bitmap.
    ASSERT_TRUE(clipboard.Clear());
    EXPECT_FALSE(clipboard.HasBitmap());
    EXPECT_FALSE(clipboard.TakeBitmap());

    const std::string dib = Dib(2, 1, 24, {}, {0, 0, 255, 255, 0, 0, 0, 0});
    // The test fills the clipboard through the system's own calls, so that reading it is checked
    // against data the class did not write. Emptying it makes the window given here its owner.
    ASSERT_TRUE(OpenClipboard(shell.MessageWindow()));
    EmptyClipboard();
    // The clipboard takes only movable memory, which has to be locked to get a pointer for the
    // copy.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    std::memcpy(GlobalLock(memory), dib.data(), dib.size());
    GlobalUnlock(memory);
    // Once this succeeds the memory belongs to the system, so the test must not free it.
    ASSERT_NE(SetClipboardData(CF_DIB, memory), nullptr);
    // Only one window can have the clipboard open. It is closed here so that TakeBitmap can open
    // it.
    CloseClipboard();

    ASSERT_TRUE(clipboard.HasBitmap());
    const auto picture = clipboard.TakeBitmap();
    ASSERT_TRUE(picture);
    // Red comes before blue as in the stored row, whose last two bytes are padding.
    EXPECT_EQ(picture->pixels, (std::vector<std::uint32_t>{0xFF0000, 0x0000FF}));
    EXPECT_TRUE(clipboard.HasBitmap());  // taking keeps the clipboard
    EXPECT_TRUE(clipboard.Clear());
    EXPECT_FALSE(clipboard.HasBitmap());

    EXPECT_TRUE(clipboard.PutText(u"JA1ZLK 7025"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
}

// Everything else gets the default treatment, which destroys the window on WM_CLOSE. A test that
// wants to keep the window has to stop that message in its hook.
LRESULT CALLBACK PeerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) return 1000;  // the window's own answer when the hook passes
    return DefWindowProcW(window, message, wParam, lParam);
}

// Each test gets a hidden window of its own to act as the other program's. TearDown runs before
// the members are destroyed, so the window goes while the services that may have hooked it still
// exist.
class Win32WindowServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PeerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZelkTestPeer";
        // The class stays registered for the whole process, so from the second test on this call
        // fails. The result is ignored, since the window can be created either way.
        RegisterClassW(&wc);
        peer = CreateWindowExW(0, L"ZelkTestPeer", L"Quillet for Zelk/Tolp", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(peer, nullptr);
        // The same window as the plain number that the services take in place of an HWND.
        handle = static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(peer));
    }
    void TearDown() override {
        // Some tests destroy the window themselves.
        if (IsWindow(peer)) DestroyWindow(peer);
    }
    Win32Shell shell;
    Win32WindowServices services;
    HWND peer = nullptr;
    WindowHandle handle = 0;
};

TEST_F(Win32WindowServicesTest, FindsWindowsByClassAndTitleAndReadsTheTitle) {
    EXPECT_EQ(services.FindWindowByClass(u"ZelkTestPeer"), handle);
    EXPECT_EQ(services.FindWindowByTitle(u"Quillet for Zelk/Tolp"), handle);
    // A title has to match in full; its beginning is not enough.
    EXPECT_EQ(services.FindWindowByTitle(u"Quillet for Zelk"), 0u);
    EXPECT_EQ(services.WindowTitle(handle), u"Quillet for Zelk/Tolp");
    EXPECT_EQ(services.WindowTitle(0), std::nullopt);
    EXPECT_TRUE(services.SetTopMost(handle, true));
    EXPECT_TRUE(GetWindowLongPtrW(peer, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // The window was created by this process, so its module is the test program itself.
    const auto path = services.ModulePathOfWindow(handle);
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_TRUE(path);
    EXPECT_EQ(CompareStringOrdinal(WidePtr(*path), -1, self, -1, TRUE), CSTR_EQUAL);
}

TEST_F(Win32WindowServicesTest, TheHookAnswersCopyDataAndSeesTheCloseThenTheWindowProcedureIsBack) {
    std::vector<WindowMessage> seen;
    // What the hook returns decides who answers: a value is the message's result and the window
    // never sees it, while nullopt passes the message on to the window's procedure. The hook
    // writes to a local vector by reference, so it must be removed before the test ends.
    ASSERT_TRUE(services.InstallMessageHook(handle, [&](const WindowMessage& message) -> std::optional<std::int64_t> {
        seen.push_back(message);
        if (message.kind == WindowMessage::Kind::CopyData && message.copyData.tag == 7) return 42;
        if (message.kind == WindowMessage::Kind::Close) return 0;  // keep the window
        return std::nullopt;
    }));
    // Eight bytes with a NUL in the middle and a blank at the end. They arrive whole only if the
    // length is carried along and the text is not cut at the NUL.
    CopyDataMessage message{123, 7, std::string("JA1ZLK\0 ", 8)};
    EXPECT_EQ(services.SendCopyData(handle, message), 42);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].copyData.from, 123u);
    EXPECT_EQ(seen[0].copyData.bytes, message.bytes);
    message.tag = 8;  // passed on to the window's own procedure
    EXPECT_EQ(services.SendCopyData(handle, message), 1000);

    EXPECT_TRUE(services.PostClose(handle));
    // The close is posted, so it reaches the hook only when messages are pumped. It is the third
    // message seen, after the two copies with tags 7 and 8.
    EXPECT_TRUE(platform::win32::testing::PumpUntil(shell, [&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.back().kind, WindowMessage::Kind::Close);
    // The window lives because the hook answered the close with 0; its own procedure would have
    // destroyed it.
    EXPECT_TRUE(IsWindow(peer));

    services.RemoveMessageHook(handle);
    // With nothing put on top of the hook, removing it restores the very procedure that was there
    // before.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(peer, GWLP_WNDPROC)), &PeerProc);
    EXPECT_EQ(services.SendCopyData(handle, message), 1000);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Win32WindowServicesTest, ACopyDataAboveTheLimitIsRefusedUnreadWithTheAnswerZero) {
    std::vector<std::size_t> seen;
    ASSERT_TRUE(services.InstallMessageHook(handle, [&](const WindowMessage& message) -> std::optional<std::int64_t> {
        if (message.kind != WindowMessage::Kind::CopyData) return std::nullopt;
        seen.push_back(message.copyData.bytes.size());
        return 42;
    }));
    const struct {
        std::size_t size;
        std::int64_t answer;
    } cases[] = {{platform::kMaxCopyDataBytes, 42}, {platform::kMaxCopyDataBytes + 1, 0}, {8 * 1024 * 1024, 0}, {5, 42}};
    for (const auto& c : cases) EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{123, 7, std::string(c.size, 'Z')}), c.answer) << c.size;
    EXPECT_EQ(seen, (std::vector<std::size_t>{platform::kMaxCopyDataBytes, 5}));
}

TEST_F(Win32WindowServicesTest, NoWindowNoSend) {
    // The handle keeps its old value but names no window any more. Each call has to notice that
    // and report failure.
    DestroyWindow(peer);
    EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{}), std::nullopt);
    EXPECT_FALSE(services.PostClose(handle));
    EXPECT_FALSE(services.BringToFront(u"Quillet for Zelk/Tolp"));
    EXPECT_FALSE(services.InstallMessageHook(handle, [](const WindowMessage&) { return std::nullopt; }));
}

// Put on a window in place of PeerProc. Both answer WM_COPYDATA with 1000, so it is the 77 that
// proves a message got as far as this procedure.
LRESULT CALLBACK OwnProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) return 1000;
    if (message == WM_APP) return 77;  // only the window's own procedure knows this one
    return DefWindowProcW(window, message, wParam, lParam);
}

WindowHandle ToHandle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(window)); }

// The procedure under LaterSubclass. It is one variable for all windows, so the test destroys the
// first window before it subclasses the second.
WNDPROC laterPrevious = nullptr;
LRESULT CALLBACK LaterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(laterPrevious, window, message, wParam, lParam);
}

TEST_F(Win32WindowServicesTest, AHookRemovedUnderALaterSubclassKeepsTheWindowsOwnProcedure) {
    // Set before the hook, so the window's procedure differs from that of its class. Falling back
    // to the class's procedure would then show as a wrong answer to WM_APP.
    SetWindowLongPtrW(peer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProc));
    int seen = 0;
    ASSERT_TRUE(services.InstallMessageHook(handle, [&](const WindowMessage&) -> std::optional<std::int64_t> {
        ++seen;
        return 42;
    }));
    // Another subclass goes on top of ours (a control library, a helper).
    laterPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(peer, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
    // The message runs from LaterSubclass down to the hook, which answers 42.
    EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{}), 42);
    services.RemoveMessageHook(handle);
    // Restoring the old procedure here would cut the later subclass off, as it would also still
    // call the hook's procedure. The hook stays in the chain and only passes messages on.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(peer, GWLP_WNDPROC)), &LaterSubclass) << "the later subclass stays on top";
    EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{}), 1000) << "the hook is off, the window's procedure answers";
    EXPECT_EQ(SendMessageW(peer, WM_APP, 0, 0), 77);
    // Only the first send reached the handler; the two messages after the removal went past it.
    EXPECT_EQ(seen, 1);
    // Hooked again while still in the chain.
    ASSERT_TRUE(services.InstallMessageHook(handle, [&](const WindowMessage&) -> std::optional<std::int64_t> { return 43; }));
    // The new handler answers through the place still held in the chain, below the later subclass.
    EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{}), 43);
    DestroyWindow(peer);  // the chain unwinds with the window
    EXPECT_EQ(services.SendCopyData(handle, CopyDataMessage{}), std::nullopt);
    EXPECT_EQ(services.LastFailure(), WindowFailure::NoWindow);

    // The services go while their hook sits under a later subclass: the
    // window keeps answering with its own procedure.
    HWND other = CreateWindowExW(0, L"ZelkTestPeer", L"other", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    ASSERT_NE(other, nullptr);
    SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OwnProc));
    {
        // Destroyed at the end of this block without removing its hook first, while LaterSubclass
        // still calls into the hook's procedure. That procedure must therefore work without the
        // object that installed it.
        Win32WindowServices shortLived;
        ASSERT_TRUE(shortLived.InstallMessageHook(ToHandle(other), [](const WindowMessage&) -> std::optional<std::int64_t> { return 44; }));
        laterPrevious = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(other, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&LaterSubclass)));
        EXPECT_EQ(shortLived.SendCopyData(ToHandle(other), CopyDataMessage{}), 44);
    }
    EXPECT_EQ(SendMessageW(other, WM_APP, 0, 0), 77);
    EXPECT_EQ(services.SendCopyData(ToHandle(other), CopyDataMessage{}), 1000);
    // New services hook it again through the procedure left in the chain.
    ASSERT_TRUE(services.InstallMessageHook(ToHandle(other), [](const WindowMessage&) -> std::optional<std::int64_t> { return 45; }));
    EXPECT_EQ(services.SendCopyData(ToHandle(other), CopyDataMessage{}), 45);
    // The hook sees WM_APP pass and the window's own procedure still answers, so hooking again did
    // not lose the procedure beneath.
    EXPECT_EQ(SendMessageW(other, WM_APP, 0, 0), 77);
    DestroyWindow(other);
}

TEST(Win32Keys, KeystrokesCarryScanCodesAndTheNavigationKeysAreExtended) {
    // Modifiers go down first, Shift before Ctrl, then the key goes down and up, then the
    // modifiers come up in reverse order. That makes 4 events for Alt+D, 2 for the arrow and 6 for
    // Shift+Ctrl+T, 12 in all.
    const std::vector<INPUT> inputs = KeyInputs({{'D', kAltMask}, {keys::kDown, 0}, {'T', kShiftMask | kCtrlMask}});
    struct Expected {
        WORD key;
        bool up;
        bool extended;
    };
    // Only the arrow is marked extended: it shares its scan code with a key of the numeric pad,
    // and the flag tells them apart.
    const Expected expected[] = {
        {VK_MENU, false, false},  {'D', false, false},     {'D', true, false},       {VK_MENU, true, false},
        {VK_DOWN, false, true},   {VK_DOWN, true, true},   {VK_SHIFT, false, false}, {VK_CONTROL, false, false},
        {'T', false, false},      {'T', true, false},      {VK_CONTROL, true, false}, {VK_SHIFT, true, false},
    };
    ASSERT_EQ(inputs.size(), std::size(expected));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const KEYBDINPUT& key = inputs[i].ki;
        EXPECT_EQ(inputs[i].type, static_cast<DWORD>(INPUT_KEYBOARD)) << i;
        EXPECT_EQ(key.wVk, expected[i].key) << i;
        EXPECT_EQ((key.dwFlags & KEYEVENTF_KEYUP) != 0, expected[i].up) << i;
        EXPECT_EQ((key.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0, expected[i].extended) << i;
        EXPECT_EQ(key.wScan, MapVirtualKeyW(key.wVk, MAPVK_VK_TO_VSC)) << i;
        EXPECT_NE(key.wScan, 0) << i;
    }
}

// The logbook's input window, on a thread of its own as in another program:
// it records the keys it reads.
class PeerThread {
public:
    PeerThread() {
        ready_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        released_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, &PeerThread::Main, this, 0, nullptr);
        WaitForSingleObject(ready_, 10000);
    }
    ~PeerThread() {
        Release();
        if (window_ != nullptr) PostMessageW(window_, WM_CLOSE, 0, 0);
        WaitForSingleObject(thread_, 10000);
        CloseHandle(thread_);
        CloseHandle(ready_);
        CloseHandle(released_);
    }
    HWND Window() const { return window_; }
    // The window's thread stops taking messages until Release, as a busy
    // program's does.
    void Stall() { PostMessageW(window_, WM_APP, 0, 0); }
    void Release() { SetEvent(released_); }
    std::vector<WPARAM> Keys() {
        std::lock_guard<std::mutex> lock(mutex_);
        return keys_;
    }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PeerThread*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && (message == WM_KEYDOWN || message == WM_SYSKEYDOWN)) {
            std::lock_guard<std::mutex> lock(self->mutex_);
            self->keys_.push_back(wParam);
            return 0;
        }
        if (self != nullptr && message == WM_APP) {
            WaitForSingleObject(self->released_, 30000);
            return 0;
        }
        if (message == WM_CLOSE) {
            DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static DWORD WINAPI Main(void* param) {
        auto* self = static_cast<PeerThread*>(param);
        WNDCLASSW wc{};
        wc.lpfnWndProc = &PeerThread::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZelkTestInputPeer";
        RegisterClassW(&wc);
        self->window_ = CreateWindowExW(0, L"ZelkTestInputPeer", L"JA1ZLK 入力", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 120, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(self->window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetEvent(self->ready_);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return 0;
    }
    HANDLE ready_ = nullptr;
    HANDLE released_ = nullptr;
    HANDLE thread_ = nullptr;
    HWND window_ = nullptr;
    std::mutex mutex_;
    std::vector<WPARAM> keys_;
};

TEST(Win32WindowServicesFront, TheWindowComesToTheFrontAndHasTakenTheKeysWhenSendKeysReturns) {
    Win32Shell shell;
    Win32WindowServices services{shell};
    HWND own = CreateWindowExW(0, L"STATIC", L"zelk in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 50, 200, 120, nullptr, nullptr, nullptr,
                               nullptr);
    SetForegroundWindow(own);
    PeerThread peer;
    ASSERT_NE(peer.Window(), nullptr);
    // Minimized, so that BringToFront has to restore the window as well as activate it.
    ShowWindow(peer.Window(), SW_MINIMIZE);
    // Asked for again because the peer's visible window may have come to the front when it was
    // created.
    SetForegroundWindow(own);
    ASSERT_TRUE(platform::win32::testing::PumpUntil(shell, [&] { return GetForegroundWindow() == own; }));

    ASSERT_TRUE(services.BringToFront(u"JA1ZLK 入力"));
    EXPECT_EQ(services.LastFailure(), WindowFailure::None);
    EXPECT_EQ(GetForegroundWindow(), peer.Window());
    EXPECT_TRUE(platform::win32::testing::PumpUntil(shell, [&] { return !IsIconic(peer.Window()); })) << "restored";

    const ULONGLONG start = GetTickCount64();
    ASSERT_TRUE(services.SendKeys({{'D', kAltMask}, {keys::kDown, 0}}));
    std::printf("keys taken after %llu ms\n", static_cast<unsigned long long>(GetTickCount64() - start));
    // The keys were read before the call returned, so the next message the
    // transfer sends (tag 19) is handled after them: a sent message of our
    // own stands in for it, with no waiting of the test's own.
    const auto afterTheKeys = [&peer] {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(peer.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        return peer.Keys();
    };
    // Only presses are listed: Alt and D, then the arrow. The list is never cleared, so the next
    // check has these three again before its own two.
    EXPECT_EQ(afterTheKeys(), (std::vector<WPARAM>{VK_MENU, 'D', VK_DOWN}));
    EXPECT_TRUE(services.SendKeys({{'T', kAltMask}}));
    EXPECT_EQ(afterTheKeys(), (std::vector<WPARAM>{VK_MENU, 'D', VK_DOWN, VK_MENU, 'T'}));

    EXPECT_FALSE(services.BringToFront(u"no such window"));
    EXPECT_EQ(services.LastFailure(), WindowFailure::NoWindow);
    DestroyWindow(own);
}

// A window whose thread is busy past the bound: the keys are sent whole but
// not confirmed (no answer), and the window takes all of them once it is free.
TEST(Win32WindowServicesFront, KeysABusyWindowHasNotTakenInTimeAreNoAnswerAndArriveWhole) {
    Win32Shell shell;
    Win32WindowServices services{shell};
    PeerThread peer;
    ASSERT_NE(peer.Window(), nullptr);
    ASSERT_TRUE(services.BringToFront(u"JA1ZLK 入力"));
    peer.Stall();
    EXPECT_FALSE(services.SendKeys({{'D', kAltMask}, {keys::kDown, 0}}));
    EXPECT_EQ(services.LastFailure(), WindowFailure::NoAnswer);
    EXPECT_TRUE(peer.Keys().empty());
    peer.Release();
    DWORD_PTR ignored = 0;
    ASSERT_TRUE(platform::win32::testing::PumpUntil(shell, [&] {
        return SendMessageTimeoutW(peer.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 100, &ignored) != 0 && peer.Keys().size() >= 3;
    }));
    EXPECT_EQ(peer.Keys(), (std::vector<WPARAM>{VK_MENU, 'D', VK_DOWN}));
    // Nothing is left held down.
    EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
}

TEST(Win32FileVersion, ASystemLibraryHasItsVersionAndAFileWithoutNone) {
    Win32WindowServices services;
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    // This library is part of every Windows system, so the test needs no file of its own. Only a
    // major version above zero is asked for, as the number depends on the system.
    const auto version = services.FileVersionOf(FromWide(std::wstring(system) + L"\\kernel32.dll"));
    ASSERT_TRUE(version);
    EXPECT_GT(version->major, 0);
    EXPECT_FALSE(services.FileVersionOf(u"C:\\no such file.exe"));
}

}  // namespace
