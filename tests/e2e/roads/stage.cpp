/*
 * Drives desktop programs from outside: input goes in through xdotool, and results come back as
 * window titles, screen pixels and log files. Stage makes a temporary folder, points the process
 * environment at it and starts a keyring there. StartSite has to run before WriteZelkSettings and
 * StartZelk, because both build on the address that the site prints into its log. StartZelk then
 * stores the window that OpenQuillet and ReloadZelk focus before they send keys. The waits go
 * through WaitFor, which polls a window search, a file or a fresh screenshot. Child processes
 * inherit the environment, so each setenv must come before the start it is meant for.
 */
#include "stage.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace e2e {

namespace fs = std::filesystem;

namespace {

// Row backgrounds that FindBand searches for. It compares each channel exactly, so these must
// equal what zelk paints.
constexpr unsigned kNewRowBack = 0xD9FFD9;
constexpr unsigned kStripeBack = 0xFFFFB3;

// Runs a program to its end; its exit code (-1 when it could not run).
int RunToEnd(const std::vector<std::string>& command) {
    // The spawn call takes writable char pointers, so argv points into this copy, which must stay
    // unchanged until the spawn.
    std::vector<std::string> args(command);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Blocks with no time limit, so a command that never ends holds up the test.
    waitpid(pid, &status, 0);
    // A program ended by a signal also gives -1, the same as one that could not start.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    // After the insert, arguments[1] is the xdotool subcommand, so callers must pass at least one
    // word. EXPECT lets the caller go on after a failure.
    EXPECT_EQ(RunToEnd(arguments), 0) << "xdotool " << arguments[1];
}

// Gives 8-bit data as text and the first 32-bit item as a decimal number; a missing property or
// one of another type gives an empty string.
std::string Property(::Display* display, Window window, const char* name, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* data = nullptr;
    std::string value;
    // The length 4096 counts 32-bit units, so at most 16384 bytes are read.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format, &count,
                           &rest, &data) == Success &&
        data != nullptr) {
        if (format == 8) value.assign(reinterpret_cast<char*>(data), count);
        // Xlib returns 32-bit items as an array of unsigned long, even where long has 64 bits,
        // hence this cast. The count is 0 when the property has a type other than the one asked
        // for.
        if (format == 32 && count > 0) value = std::to_string(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return value;
}

}  // namespace

void RunOnOwnDisplayAndBus(int argc, char** argv) {
    // Listing the tests needs neither.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0) return;
    }
    if (std::getenv("ZELK_E2E_OWN_DISPLAY") == nullptr) {
        // Marks the second pass. The program started by execvp inherits it and goes on to the bus;
        // without it, xvfb-run would start itself over and over.
        setenv("ZELK_E2E_OWN_DISPLAY", "1", 1);
        // "-a" picks a free server number, so parallel runs do not collide. A depth of 24 gives
        // the 8 bits per channel that Shoot unpacks.
        std::vector<char*> command = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                      const_cast<char*>("-screen 0 1280x1024x24 -noreset")};
        for (int i = 0; i < argc; ++i) command.push_back(argv[i]);
        command.push_back(nullptr);
        execvp(command[0], command.data());
        // Reached only when execvp failed, since on success it does not return.
        std::perror("xvfb-run (package xvfb) could not be started");
        std::_Exit(127);
    }
    bus_test::RunInPrivateSessionBus(argc, argv);
}

// Checks the condition before the clock, so one that already holds costs no sleep. With a limit of
// 250 ms and a quick check it looks at about 0, 100, 200 and 300 ms, then once more before giving
// up.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// Judges each row by its longest unbroken run of the colour. Left and right come from the band's
// top row alone; lower rows only extend the bottom. All four edges are inclusive.
std::optional<Screenshot::Band> Screenshot::FindBand(unsigned colour, int minRun) const {
    // 0xD9FFD9 splits into 217, 255 and 217.
    const unsigned char r = colour >> 16, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    int top = -1, bottom = -1, left = 0, right = 0;
    for (int y = 0; y < height; ++y) {
        int run = 0, bestRun = 0, bestEnd = 0;
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            run = (p[0] == r && p[1] == g && p[2] == b) ? run + 1 : 0;
            // The strict comparison keeps the leftmost of equally long runs.
            if (run > bestRun) {
                bestRun = run;
                bestEnd = x;
            }
        }
        if (bestRun >= minRun) {
            if (top < 0) {
                top = y;
                // A run of 100 pixels ending at x = 149 starts at 149 - 100 + 1 = 50.
                left = bestEnd - bestRun + 1;
                right = bestEnd;
            }
            bottom = y;
        } else if (top >= 0) {
            // The first row that falls short ends the band, so a second band further down is not
            // merged into it.
            break;
        }
    }
    if (top < 0) return std::nullopt;
    return Band{left, top, right, bottom};
}

int Screenshot::InkPixels(const Band& band) const {
    int count = 0;
    for (int y = band.top; y <= band.bottom; ++y) {
        for (int x = band.left; x <= band.right; ++x) {
            const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Blue is left out of the test, so black (0,0,0) and pure blue (0,0,255) both count,
            // while the stripe colour with its red of 255 does not.
            if (p[0] < 120 && p[1] < 120) ++count;
        }
    }
    return count;
}

bool Screenshot::Differs(const Screenshot& other, const Band& band) const {
    // Another size counts as a difference, and it also keeps the offsets below valid for both
    // pictures.
    if (other.width != width || other.height != height) return true;
    for (int y = band.top; y <= band.bottom; ++y) {
        const std::size_t from = (static_cast<std::size_t>(y) * width + band.left) * 3;
        // The edges are inclusive: left 10 and right 12 make 3 pixels, 9 bytes.
        const std::size_t length = static_cast<std::size_t>(band.right - band.left + 1) * 3;
        if (std::memcmp(&rgb[from], &other.rgb[from], length) != 0) return true;
    }
    return false;
}

bool Screenshot::SavePng(const std::string& path) const {
    const std::string ppm = path + ".ppm";
    {
        // The inner block closes the stream, so the whole picture is written before convert opens
        // it.
        std::ofstream out(ppm, std::ios::binary);
        // A binary PPM is this short header followed by the RGB bytes in just the order that rgb
        // holds them.
        out << "P6\n" << width << " " << height << "\n255\n";
        out.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    }
    const bool ok = RunToEnd({"convert", ppm, path}) == 0;
    std::remove(ppm.c_str());
    return ok;
}

// Windows come and go while the test walks the tree (zelk's splash, menus,
// quillet closing): a request on one that is gone fails that request only,
// instead of Xlib's default of ending the test program.
static int IgnoreGoneWindow(::Display*, XErrorEvent*) { return 0; }

// The display name comes from DISPLAY. A failed open leaves null, which FindWindow and the
// destructor check for. The error handler holds for the whole process, not just this connection.
Display::Display() : display_(XOpenDisplay(nullptr)) { XSetErrorHandler(IgnoreGoneWindow); }
Display::~Display() {
    if (display_ != nullptr) XCloseDisplay(static_cast<::Display*>(display_));
}

// Searches only the root's direct children, from the bottom of the stack upwards, so the lowest of
// several matches wins. An empty title matches any window.
unsigned long Display::FindWindow(int pid, const std::string& title) const {
    auto* display = static_cast<::Display*>(display_);
    if (display == nullptr) return 0;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) return 0;
    for (unsigned i = 0; i < count && found == 0; ++i) {
        if (!IsMapped(children[i])) continue;
        if (pid != 0 && ProcessOf(children[i]) != pid) continue;
        if (Title(children[i]).find(title) != std::string::npos) found = children[i];
    }
    if (children != nullptr) XFree(children);
    return found;
}

unsigned long Display::AwaitWindow(int pid, const std::string& title, std::chrono::milliseconds limit) const {
    unsigned long window = 0;
    // The lambda stores each result in window, so after a time-out it holds the 0 of the last
    // look.
    WaitFor([&] { return (window = FindWindow(pid, title)) != 0; }, limit);
    return window;
}

bool Display::IsMapped(unsigned long window) const {
    XWindowAttributes attributes{};
    auto* display = static_cast<::Display*>(display_);
    // IsViewable also demands that the window's ancestors are mapped. A window that is gone makes
    // the call return 0, which gives false.
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}

std::string Display::Title(unsigned long window) const {
    auto* display = static_cast<::Display*>(display_);
    return Property(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
}

int Display::ProcessOf(unsigned long window) const {
    // An unset property gives an empty string, which atoi turns into 0.
    return std::atoi(Property(static_cast<::Display*>(display_), window, "_NET_WM_PID", XA_CARDINAL).c_str());
}

Screenshot Display::Shoot() const {
    auto* display = static_cast<::Display*>(display_);
    Screenshot shot;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, root, &attributes);
    XImage* image = XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    // The empty picture has width and height 0: FindBand finds nothing in it, so polling callers
    // simply look again.
    if (image == nullptr) return shot;
    shot.width = attributes.width;
    shot.height = attributes.height;
    shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* p = &shot.rgb[(static_cast<std::size_t>(y) * shot.width + x) * 3];
            // Relies on pixels laid out as 0xRRGGBB: 0xD9FFD9 is stored as 217, 255, 217.
            p[0] = (pixel >> 16) & 0xFF;
            p[1] = (pixel >> 8) & 0xFF;
            p[2] = pixel & 0xFF;
        }
    }
    XDestroyImage(image);
    return shot;
}

void Display::CloseBox(unsigned long window) const {
    auto* display = static_cast<::Display*>(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask, X delivers the event to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    // No reply is awaited, so without the flush the event could stay in Xlib's output buffer.
    XFlush(display);
}

void Focus(unsigned long window) {
    Xdotool({"windowraise", std::to_string(window)});
    // "--sync" waits until the focus has moved; otherwise the keys sent next could reach the
    // previous window.
    Xdotool({"windowfocus", "--sync", std::to_string(window)});
}
void Keys(const std::string& keys) {
    std::vector<std::string> arguments{"key", "--delay", "60"};
    std::istringstream words(keys);
    // Splits at blanks, so "alt+g Down Return" becomes three arguments, pressed in that order.
    for (std::string key; words >> key;) arguments.push_back(key);
    Xdotool(arguments);
}
void Type(const std::string& text) { Xdotool({"type", "--delay", "60", text}); }
void DoubleClick(int x, int y) {
    Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    // Both clicks come from one xdotool call, which keeps them 80 ms apart instead of a process
    // start apart.
    Xdotool({"click", "--repeat", "2", "--delay", "80", "1"});
}
void Click(int x, int y) {
    Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)});
    Xdotool({"click", "1"});
}

bool HasEnded(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(stat, text)) return true;
    // The state letter follows the program name in brackets, and the name may itself hold blanks
    // and brackets, so the last one counts: in "42 (a) b) Z" it is at 8 and the state at 10.
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

void Stage::SetUp() {
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/zelk-roads-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    fs::copy_file(ZELK_PROGRAM, PathOf("zelk"));
#ifdef QUILLET_PROGRAM
    fs::copy_file(QUILLET_PROGRAM, PathOf("quillet"));
#endif
    // The single-instance lock and the runtime files of this stage's programs.
    ASSERT_EQ(mkdir(PathOf("run").c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", PathOf("run").c_str(), 1);
    setenv("ORVANE_STANDIN_PASSWORD", SITE_PASSWORD, 1);
    display_ = std::make_unique<Display>();

    // The keyring of this stage, in its home.
    ASSERT_EQ(mkdir(PathOf("home").c_str(), 0700), 0);
    setenv("HOME", PathOf("home").c_str(), 1);
    // Set as well as HOME, because a value from the outer session would win over the home folder.
    setenv("XDG_DATA_HOME", PathOf("home/.local/share").c_str(), 1);
    keyring_ = std::make_unique<bus_test::ChildProcess>(
        UNLOCKED_KEYRING, std::vector<std::string>{"roads-test-keyring"}, PathOf("keyring.log"));
    ASSERT_TRUE(keyring_->Started());
    ASSERT_TRUE(WaitFor([&] { return ReadFile(PathOf("keyring.log")).find("keyring ready") != std::string::npos; }))
        << "the keyring did not start: " << ReadFile(PathOf("keyring.log"));
}

// Ends zelk first and the keyring last, so the services outlive their user. gtest calls this after
// a failed SetUp too; pointers still null are then simply reset.
void Stage::TearDown() {
    zelk_.reset();
    logbook_.reset();
    site_.reset();
    keyring_.reset();
    if (HasFailure()) {
        std::printf("stage kept for reading: %s\n", folder_.c_str());
        return;
    }
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing.
    fs::remove_all(folder_, ignored);
}

void Stage::StartSite() {
    // Port 0 lets the system choose a free port, so the address is known only once the site has
    // written it to its log.
    site_ = std::make_unique<bus_test::ChildProcess>(
        ORVANE_STANDIN, std::vector<std::string>{"--port", "0", "--seed", "7", "--refresh", "0", "--traffic", "0", "--data", ZELK_DATA_FOLDER},
        PathOf("site.log"));
    ASSERT_TRUE(site_->Started());
    // Waiting for the line end keeps a half-written address from being taken as base_.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(PathOf("site.log")).find('\n') != std::string::npos; }, std::chrono::seconds(10)));
    const std::string log = ReadFile(PathOf("site.log"));
    base_ = log.substr(0, log.find('\n'));
    ASSERT_EQ(base_.rfind("http://", 0), 0u) << log;
}

void Stage::StartLogbook() {
    logbook_ = std::make_unique<bus_test::ChildProcess>(LOGBOOK_STANDIN, std::vector<std::string>{"--record", LogbookRecordPath()},
                                                        PathOf("logbook.log"));
    ASSERT_TRUE(logbook_->Started());
    // Readiness is read from the record file, not from the log that the process writes.
    ASSERT_TRUE(WaitFor([&] { return ReadFile(LogbookRecordPath()).find("start") != std::string::npos; }))
        << "the stand-in logbook did not start";
}

// The text in more follows the [WWWPOS] section, so lines without a section heading of their own
// belong to it.
void Stage::WriteZelkSettings(const std::string& more) {
    std::ofstream ini(PathOf("Zelk.INI"), std::ios::binary);
    ini << "[Zelkcfg]\r\nZelkurl=" << base_ << "\r\nOrvanespotURL=" << base_ << "/orvane\r\nLastURL=" << base_
        << "/cluster/ORVANE.HTML\r\n[WWWPOS]\r\nWWWPOSTop=0\r\nWWWPOSLeft=0\r\nWWWPOSWidth=14400\r\nWWWPOSHeight=11400\r\n"
        << more;
}

void Stage::StartZelk(const std::vector<std::string>& arguments) {
    setenv("ZELK_SITE_URL", base_.c_str(), 1);
    setenv("ZELK_POST_URL", (base_ + "/orvane").c_str(), 1);
    zelk_ = std::make_unique<bus_test::ChildProcess>(PathOf("zelk"), arguments, PathOf("zelk.log"));
    ASSERT_TRUE(zelk_->Started());
    zelkWindow_ = display_->AwaitWindow(zelk_->Pid(), "Zelk");
    ASSERT_NE(zelkWindow_, 0u) << "zelk showed no window: " << ReadFile(PathOf("zelk.log"));
    // The first page is in the grid once its first striped row shows text.
    ASSERT_TRUE(WaitFor(
        [&] {
            const Screenshot shot = display_->Shoot();
            const auto stripe = shot.FindBand(kStripeBack);
            // The stripe is painted before its text may be, so the row counts as filled only with
            // more than 20 ink pixels.
            return stripe && shot.InkPixels(*stripe) > 20;
        },
        std::chrono::seconds(60)))
        << "zelk's grid did not fill";
}

unsigned long Stage::OpenQuillet() {
    Focus(zelkWindow_);
    Keys("alt+p");
    // Searches windows of any process, since the test has no process id for quillet. Gives 0 after
    // 30 seconds without one.
    return display_->AwaitWindow(0, "Quillet for Zelk/Tolp", std::chrono::seconds(30));
}

void Stage::ReloadZelk() {
    // Taken before the key is sent; a later picture might already show the new rows, and no
    // difference would follow.
    const Screenshot before = display_->Shoot();
    // The grid's rows: from its first striped row down to the frame's end.
    auto rows = before.FindBand(kStripeBack);
    ASSERT_TRUE(rows.has_value()) << "no grid rows on the screen";
    // Widens the stripe to its neighbouring rows, within the picture: a band from 300 to 318
    // becomes 280 to 358.
    rows->top = std::max(0, rows->top - 20);
    rows->bottom = std::min(before.height - 1, rows->bottom + 40);
    Focus(zelkWindow_);
    Keys("alt+r");
    ASSERT_TRUE(WaitFor([&] { return display_->Shoot().Differs(before, *rows); })) << "the grid was not drawn anew";
}

std::optional<Screenshot::Point> Stage::AwaitNewRow(std::chrono::milliseconds limit) {
    std::optional<Screenshot::Band> row;
    // The lambda keeps the last search result in row, so a time-out leaves it empty.
    WaitFor([&] { return (row = display_->Shoot().FindBand(kNewRowBack)).has_value(); }, limit);
    if (!row) return std::nullopt;
    return row->Middle();
}

void Stage::KeepScreenshot(const std::string& name) {
    const std::string path = std::string(ZELK_E2E_OUTPUT) + "/" + name;
    EXPECT_TRUE(display_->Shoot().SavePng(path)) << path;
}

}  // namespace e2e
