/*
 * Starts a whole sender on the headless facilities and checks what the window, its state, the
 * settings file and the recorded posting calls show after the start, after keys and after a close.
 * What a start depends on comes first: stored settings and password, a running logbook, and
 * changes to `posting`, which StartSender copies. StartSender then passes on the command line,
 * which is split into address, target and link flag. Form(), State() and postingInUse can be used
 * only after that call. Tests that start a second sender call EndSender in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "common/text.h"
#include "sender/field_rules.h"
#include "sender_fixture.h"

namespace sender_test {
namespace {

using platform::keys::kEscape;

// With call, location and password all stored, the write button is enabled; later tests leave some
// of them out to see it disabled. The delete button starts disabled even here.
TEST_F(SenderTest, SiteTargetWithEverythingStoredStartsReadyToWrite) {
    StoreOwnData();
    Store(u"QUILLETPOS", u"QUILLETPOSTop", u"1200");
    Store(u"QUILLETPOS", u"QUILLETPOSLeft", u"2400");
    ASSERT_TRUE(StartSender());

    EXPECT_TRUE(hp.shell.IsShown(Form()));
    EXPECT_EQ(Form().Caption(), u"Quillet for Zelk/Tolp");
    EXPECT_EQ(hp.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp"), hp.shell.WindowOf(Form()));
    EXPECT_EQ(Form().Top(), 1200);
    EXPECT_EQ(Form().Left(), 2400);
    EXPECT_EQ(Form().ScaleWidth(), sender::kSenderClientWidth);
    EXPECT_EQ(Form().ScaleHeight(), sender::kSenderClientHeight);
    EXPECT_EQ(Form().BorderStyle(), platform::FormBorder::FixedToolWindow);
    EXPECT_TRUE(Form().TopMost());
    EXPECT_TRUE(hp.windows.IsTopMost(hp.shell.WindowOf(Form())));
    EXPECT_TRUE(Form().KeyPreview());
    EXPECT_TRUE(hp.windows.HasHook(hp.shell.WindowOf(Form())));

    EXPECT_EQ(Form().Text5.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text8.Text(), u"1001");
    EXPECT_EQ(Form().Text6.Text(), u"secret1");
    EXPECT_TRUE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());
    EXPECT_TRUE(Form().Frame2.Visible());
    EXPECT_EQ(Form().Label5.Caption(), u"上書き");
    EXPECT_EQ(Form().ActiveControl(), &Form().Text8);  // first in tab order
    EXPECT_EQ(Form().Combo3.ListIndex(), 0);
    EXPECT_EQ(Form().Combo3.Text(), u"Mode選択");
    EXPECT_EQ(Form().Combo2.Text(), u"運用ｽﾀｲﾙ");
    EXPECT_EQ(Form().Combo3.ListCount(), 13);
    EXPECT_EQ(Form().Combo2.ListCount(), 7);

    const sender::SenderState& state = State();
    EXPECT_EQ(state.baseAddress, u"http://spot.orvane.test/orvane");
    EXPECT_EQ(state.targetMode.Text(), u"6");
    EXPECT_EQ(state.linkFlag, u"0");
    EXPECT_EQ(state.ownCall, u"JA1ZZZ");
    EXPECT_EQ(state.ownLocation, u"1001");
    EXPECT_EQ(state.password, u"secret1");
    EXPECT_TRUE(state.loadedFlag);
    EXPECT_FALSE(state.insertMode);
    EXPECT_FALSE(state.frequencyLock);
    const std::array<std::u16string, 10> prefixes = {u"SSB", u"CW", u"FM", u"AM", u"RTT", u"PSK", u"SST", u"WS", u"WIR", u"ATV"};
    EXPECT_EQ(state.modePrefixes, prefixes);
    // The prefill belongs to relay target 1; a start for site target 6 must not ask for it.
    EXPECT_EQ(postingInUse->prefills, 0);
    EXPECT_TRUE(hp.dialogs.Messages().empty());
}

// Nothing is stored beforehand, because Store would create the settings file itself and the last
// check could then not tell whether the sender had touched it. Form() is usable although the start
// failed, since `app` stays alive.
TEST_F(SenderTest, SecondInstanceEndsSilentlyBeforeReadingAnything) {
    hp.environment.runningInstances.insert(std::u16string(sender::kSenderIdentity.instanceName));
    EXPECT_FALSE(StartSender());
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_TRUE(hp.shell.Shows().empty());
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    EXPECT_FALSE(std::filesystem::exists(Folder() / "QUILLETcfg.ini"));
}

struct BrokenLineCase {
    // GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
    // failure would show the struct's raw bytes.
    friend void PrintTo(const BrokenLineCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view commandLine;
};

class BrokenCommandLineTest : public SenderTest, public ::testing::WithParamInterface<BrokenLineCase> {};

// A failed start has to clean up after itself, so both sides are checked: one message and no
// window left, but also a cancelled transfer and an untouched call. At least one cancel is
// required, not exactly one.
TEST_P(BrokenCommandLineTest, ShowsTheStartErrorAndLeavesNoWindow) {
    StoreOwnData();
    EXPECT_FALSE(StartSender(GetParam().commandLine));
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, u"エラーの為、起動出来ません");
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_TRUE(hp.shell.Shows().empty());
    EXPECT_EQ(hp.windows.FindWindowByTitle(common::kSenderWindowTitle), 0u);
    // The normal close ran: the hook's transfer was cancelled and the own
    // call stays stored.
    EXPECT_GE(postingInUse->cancels, 1);
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JA1ZZZ");
}

// The line needs two equals signs. One that stops after the target 6 fails, while the link tests
// below start with a line that ends in =6= and so has an empty flag.
INSTANTIATE_TEST_SUITE_P(StartUp, BrokenCommandLineTest,
                         ::testing::Values(BrokenLineCase{"empty", u""}, BrokenLineCase{"no_equals", u"http://spot.test"},
                                           BrokenLineCase{"single_equals", u"http://spot.test=6"}),
                         NameOfCase());

TEST_F(SenderTest, RelayPageThatCannotBeFetchedFailsTheStart) {
    // Set before StartSender, which copies `posting` into the recorder; a later change would not
    // reach the one in use.
    posting.prefillSucceeds = false;
    StoreOwnData();
    EXPECT_FALSE(StartSender(u"http://relay.test=1=0"));
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, sender::kStartErrorText);
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_EQ(postingInUse->prefills, 1);
}

struct LinkCase {
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view commandLine;
    bool logbookRunning;
    platform::FileVersion version;
    std::u16string_view expectedLink;
    bool importEnabled;
};

class LinkFlagTest : public SenderTest, public ::testing::WithParamInterface<LinkCase> {};

// The import button and Check1 share one condition: the link flag is 0 and a logbook of an
// accepted version is running. The logbook is put on the bus before the start, since the result is
// checked straight after it.
TEST_P(LinkFlagTest, LinkFlagAndLogbookDecideTheImportButtonAndCheck1) {
    const LinkCase& c = GetParam();
    std::unique_ptr<HeadlessLogbook> logbook;
    if (c.logbookRunning) logbook = std::make_unique<HeadlessLogbook>(hp.windows, c.version);
    ASSERT_TRUE(StartSender(c.commandLine));
    EXPECT_EQ(State().linkFlag, c.expectedLink);
    EXPECT_EQ(Form().Command4.Enabled(), c.importEnabled);
    EXPECT_EQ(Form().Check1.Enabled(), c.importEnabled);
}

// With the same logbook 5.0.1 the flag 1 blocks the import, and yes, which is not 1, allows it.
// The version rule is no plain minimum: 4.4.9 and 4.10.0 are accepted, while 4.9.0 between them is
// not.
INSTANTIATE_TEST_SUITE_P(
    StartUp, LinkFlagTest,
    ::testing::Values(LinkCase{"link_on_with_newer_logbook", u"http://s=6=1", true, {5, 0, 1}, u"1", false},
                      LinkCase{"link_yes_counts_as_off", u"http://s=6=yes", true, {5, 0, 1}, u"0", true},
                      LinkCase{"link_off_older_logbook", u"http://s=6=0", true, {4, 4, 9}, u"0", true},
                      LinkCase{"link_off_version_490", u"http://s=6=0", true, {4, 9, 0}, u"0", false},
                      LinkCase{"link_off_no_logbook", u"http://s=6=0", false, {}, u"0", false},
                      LinkCase{"link_empty_counts_as_off", u"http://s=6=", true, {4, 10, 0}, u"0", true}),
    NameOfCase());

// Only the first two signs divide the line; the rest, here 3=1, is taken whole as the link flag.
// An address with a query is therefore cut at its own first equals sign, and the target becomes b,
// the part after it.
TEST_F(SenderTest, CommandLineSplitsAtTheFirstTwoEqualsSigns) {
    ASSERT_TRUE(StartSender(u"http://board.test/?a=b=3=1"));
    EXPECT_EQ(State().baseAddress, u"http://board.test/?a");
    EXPECT_EQ(State().targetMode.Text(), u"b");
    EXPECT_EQ(State().linkFlag, u"0");  // "3=1" is no "1"
}

TEST_F(SenderTest, StoredCallWithoutLocationStartsWithTheWriteButtonDisabled) {
    Store(u"MyInfo", u"MyCall", u"JA1ZZZ");
    hp.credentials.entries[std::u16string(sender::kPasswordEntry)] = u"secret1";
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text5.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text8.Text(), u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());
}

// Without a call the stored location is ignored too: 1001 reaches neither the field nor the state.
TEST_F(SenderTest, MissingCallEmptiesTheOwnFieldsAndDisablesWriteAndDelete) {
    Store(u"MyInfo", u"MyQTH", u"1001");
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Text5.Text(), u"");
    EXPECT_EQ(Form().Text8.Text(), u"");
    EXPECT_EQ(Form().Text6.Text(), u"");
    EXPECT_EQ(State().ownCall, u"");
    EXPECT_EQ(State().ownLocation, u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    EXPECT_FALSE(Form().Command3.Enabled());
}

// Call and location are both there, so the missing password alone disables the button.
TEST_F(SenderTest, MissingPasswordDisablesTheWriteButton) {
    Store(u"MyInfo", u"MyCall", u"JA1ZZZ");
    Store(u"MyInfo", u"MyQTH", u"1001");
    ASSERT_TRUE(StartSender());
    EXPECT_FALSE(Form().Command1.Enabled());
}

// For target 10 the own-location field takes a posting key, so the stored 1001 must not appear in
// it. Alt+W does not depend on the write button's state, unlike Alt+D with the delete button.
TEST_F(SenderTest, BoardTargetTenStartsDisabledButAltWStillPosts) {
    StoreOwnData();
    ASSERT_TRUE(StartSender(u"http://board.test/bbs.cgi=10=0"));
    EXPECT_EQ(Form().Text8.Text(), u"");
    EXPECT_FALSE(Form().Command1.Enabled());
    Press('W', platform::kAltMask);
    EXPECT_EQ(postingInUse->posts, 1);
    // The site password frame is only for the site.
    EXPECT_FALSE(Form().Frame2.Visible());
}

// W is the access key of the write button and also a key that works while the button is disabled.
// If both ways ran for one key press, posts would be 2, so the exact count of 1 guards against
// posting a spot twice.
TEST_F(SenderTest, AltWWithTheWriteButtonEnabledPostsOnce) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    ASSERT_TRUE(Form().Command1.Enabled());
    Press('W', platform::kAltMask);
    EXPECT_EQ(postingInUse->posts, 1);
    hp.driver.Click(Form().Command1);
    EXPECT_EQ(postingInUse->posts, 2);
}

TEST_F(SenderTest, AltDDeletesOnlyWhileTheDeleteButtonIsEnabled) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    Press('D', platform::kAltMask);
    EXPECT_EQ(postingInUse->deletes, 0);
    Form().Command3.SetEnabled(true);
    Press('D', platform::kAltMask);
    EXPECT_EQ(postingInUse->deletes, 1);
}

TEST_F(SenderTest, TimerOneResetsTheButtonsThroughThePosting) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    // The timer has interval 0 by design and does not run until an interval is set; waiting
    // exactly one interval gives one reset.
    Form().Timer1.SetInterval(3000);
    hp.driver.Wait(3000);
    EXPECT_EQ(postingInUse->resets, 1);
}

struct VersionCase {
    friend void PrintTo(const VersionCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    common::BuildVersion version;
    std::u16string_view expected;
};

class VersionTextTest : public SenderTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTextTest, Frame1ShowsTheVersionText) {
    ASSERT_TRUE(StartSender(kSiteLine, GetParam().version));
    EXPECT_EQ(Form().Frame1.Caption(), GetParam().expected);
}

// The minor number is padded to two digits, 5 to 05, and the revision follows in hexadecimal
// without a separator: 10 gives A, 255 gives FF, and 0 adds nothing.
INSTANTIATE_TEST_SUITE_P(
    StartUp, VersionTextTest,
    ::testing::Values(VersionCase{"revision_10", {1, 5, 10}, u"Ver 1.05A  (ALT+S か Esc でこのウィンドウを消去できます）"},
                      VersionCase{"revision_0", {1, 5, 0}, u"Ver 1.05  (ALT+S か Esc でこのウィンドウを消去できます）"},
                      VersionCase{"two_digit_minor_revision_255", {2, 12, 255}, u"Ver 2.12FF  (ALT+S か Esc でこのウィンドウを消去できます）"}),
    NameOfCase());

TEST_F(SenderTest, EscAndRestartKeepThePlaceAndStoreTheCallUpperCased) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    Form().DispatchBounds(3000, 1500, Form().Width(), Form().Height(), Form().ScaleWidth(), Form().ScaleHeight());
    // A pasted call is not upper-cased by the keys; the close does it.
    Form().Text5.UserEdit(u" ja1abc ", 8, 0);
    // The close trims the blanks around the call as well as raising its case, so the eight
    // characters typed above are stored as the six of JA1ABC.
    Press(kEscape);
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JA1ABC");
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"1001");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSTop"), u"1500");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSLeft"), u"3000");

    // Frees the instance name; without this the next start would end as a second instance.
    EndSender();
    ASSERT_TRUE(StartSender());
    EXPECT_EQ(Form().Left(), 3000);
    EXPECT_EQ(Form().Top(), 1500);
    EXPECT_EQ(Form().Text5.Text(), u"JA1ABC");
}

// Two more ways to the normal close, each with a sender of its own. In the first run no place is
// stored and the window is not moved, so the close writes 0.
TEST_F(SenderTest, AltPAndTheViewersCloseMessageCloseNormally) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    Press('P', platform::kAltMask);
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSTop"), u"0");

    EndSender();
    // Stored between the two runs, as the start reads the place; the close must then write the
    // same 900 back for a window that did not move.
    Store(u"QUILLETPOS", u"QUILLETPOSTop", u"900");
    ASSERT_TRUE(StartSender());
    const platform::WindowHandle window = hp.windows.FindWindowByTitle(u"Quillet for Zelk/Tolp");
    ASSERT_NE(window, 0u);
    Form().Text5.UserEdit(u"JA1XYZ", 6, 0);
    // PostClose only queues the message; the window closes when DoEvents runs.
    ASSERT_TRUE(hp.windows.PostClose(window));
    hp.shell.DoEvents();
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_FALSE(hp.windows.Exists(window));
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JA1XYZ");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSTop"), u"900");
}

TEST_F(SenderTest, AltSClosesNormallyAsTheFramesCaptionSays) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    // No control of the window has S as its access key: Alt+S is free.
    ASSERT_EQ(Form().AccessKeyTarget('S'), nullptr);
    Form().DispatchBounds(600, 450, Form().Width(), Form().Height(), Form().ScaleWidth(), Form().ScaleHeight());
    // The focus in a text field gives the later check its meaning: if the window did not take the
    // key, an s could land behind cq.
    TypeInto(Form().Text4, u"cq");
    Form().Text5.UserEdit(u"ja1sss", 6, 0);
    Press('S', platform::kAltMask);
    EXPECT_FALSE(Form().IsLoaded());
    EXPECT_EQ(Form().Text4.Text(), u"cq") << "nothing typed into the focused field";
    EXPECT_EQ(postingInUse->cancels, 1);
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JA1SSS");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSTop"), u"450");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSLeft"), u"600");
}

// This exit skips the storing of the own call that a normal close does. Both own fields are
// emptied first, so JA1ZZZ and 9999 surviving in the file show that the blank fields were not
// written. The hook and a running transfer must still be released, because the program ends at
// once.
TEST_F(SenderTest, EmergencyExitWritesOnlyThePlacementAndEndsAtOnce) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    Form().DispatchBounds(450, 300, Form().Width(), Form().Height(), Form().ScaleWidth(), Form().ScaleHeight());
    Form().Text5.SetText(u"");  // the change rule writes nothing for an empty call
    Form().Text8.UserEdit(u"9999", 4, 0);
    ASSERT_EQ(Stored(u"MyInfo", u"MyQTH"), u"9999");
    Form().Text8.UserEdit(u"", 0, 0);
    Press('Z', platform::kCtrlMask | platform::kAltMask);
    EXPECT_TRUE(hp.shell.Ended());
    EXPECT_FALSE(hp.windows.HasHook(hp.shell.WindowOf(Form())));
    EXPECT_EQ(postingInUse->cancels, 1);
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSTop"), u"300");
    EXPECT_EQ(Stored(u"QUILLETPOS", u"QUILLETPOSLeft"), u"450");
    EXPECT_EQ(Stored(u"MyInfo", u"MyCall"), u"JA1ZZZ");
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"9999");
}

// On relay target 1 the own-location field holds the relay's password, while MyQTH still belongs
// to the location. The close must leave 1001 there, and neither the prefilled nor the typed
// password may appear anywhere in the file.
TEST_F(SenderTest, RelayTargetNeverWritesTheRelayPasswordToTheSettings) {
    StoreOwnData();
    posting.prefilledPassword = u"rel4y";
    ASSERT_TRUE(StartSender(u"http://relay.test/quillet/quillet.cgi=1=0"));
    EXPECT_EQ(postingInUse->prefills, 1);
    EXPECT_EQ(Form().Text8.Text(), u"rel4y");
    EXPECT_EQ(Form().Label7.Caption(), u"パスワード");
    EXPECT_EQ(Form().Text8.PasswordChar(), u'*');
    // Without a stored site password the button starts disabled; Alt+W posts.
    Form().Text8.SetText(u"");
    TypeInto(Form().Text8, u"mYpass");
    EXPECT_EQ(Form().Text8.Text(), u"mYpass");
    Press(kEscape);
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"1001");
    EXPECT_EQ(SettingsFileBytes().find("mYpass"), std::string::npos);
    EXPECT_EQ(SettingsFileBytes().find("rel4y"), std::string::npos);
}

TEST_F(SenderTest, RelayTargetWithoutSitePasswordStartsDisabledButAltWPosts) {
    Store(u"MyInfo", u"MyCall", u"JA1ZZZ");
    Store(u"MyInfo", u"MyQTH", u"1001");
    ASSERT_TRUE(StartSender(u"http://relay.test/quillet/quillet.cgi=1=0"));
    EXPECT_FALSE(Form().Command1.Enabled());
    Press('W', platform::kAltMask);
    EXPECT_EQ(postingInUse->posts, 1);
}

// Target 2 has no location: the field is empty and disabled. The close must not take that empty
// text for a new location and overwrite the stored 1001.
TEST_F(SenderTest, NoTargetTwoKeepsTheStoredLocationThroughAClose) {
    StoreOwnData();
    ASSERT_TRUE(StartSender(u"http://x.test=2=0"));
    EXPECT_EQ(Form().Text8.Text(), u"");
    EXPECT_FALSE(Form().Text8.Enabled());
    EXPECT_FALSE(Form().Command1.Enabled());
    Press(kEscape);
    EXPECT_EQ(Stored(u"MyInfo", u"MyQTH"), u"1001");
}

struct TargetCase {
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view target;
    bool passwordFrame, lists;
    std::size_t frequencyMax, callMax;
    bool codeEnabled;
    std::size_t codeMax, remarksMax;
    platform::ImeMode remarksIme;
    std::size_t ownCallMax;
    std::u16string_view ownLocationLabel;
    std::u16string_view ownLocationText;
    bool ownLocationEnabled;
    std::size_t ownLocationMax;
    char16_t mask;
    std::u16string_view frequencyLabel;
};

class ConfigureForTargetTest : public SenderTest, public ::testing::WithParamInterface<TargetCase> {};

// 1001 is stored in every case, so ownLocationText tells whether the target shows the stored
// location. The target varies while the link flag stays 0.
TEST_P(ConfigureForTargetTest, FieldsAreSetUpForTheTarget) {
    const TargetCase& c = GetParam();
    StoreOwnData();
    ASSERT_TRUE(StartSender(u"http://t.test=" + std::u16string(c.target) + u"=0"));
    const sender::QuilletForm& f = Form();
    EXPECT_EQ(f.Frame2.Visible(), c.passwordFrame);
    EXPECT_EQ(f.Combo3.Enabled(), c.lists);
    EXPECT_EQ(f.Combo2.Enabled(), c.lists);
    EXPECT_EQ(f.Text1.MaxLength(), c.frequencyMax);
    EXPECT_EQ(f.Text2.MaxLength(), c.callMax);
    EXPECT_EQ(f.Text3.Enabled(), c.codeEnabled);
    EXPECT_EQ(f.Text3.MaxLength(), c.codeMax);
    EXPECT_EQ(f.Text4.MaxLength(), c.remarksMax);
    EXPECT_EQ(f.Text4.ImeMode(), c.remarksIme);
    EXPECT_EQ(f.Text5.MaxLength(), c.ownCallMax);
    EXPECT_EQ(f.Label7.Caption(), c.ownLocationLabel);
    EXPECT_EQ(f.Text8.Text(), c.ownLocationText);
    EXPECT_EQ(f.Text8.Enabled(), c.ownLocationEnabled);
    EXPECT_EQ(f.Text8.MaxLength(), c.ownLocationMax);
    EXPECT_EQ(f.Text8.PasswordChar(), c.mask);
    EXPECT_EQ(f.Label1.Caption(), c.frequencyLabel);
}

constexpr auto kFree = platform::ImeMode::NoControl;
constexpr auto kOff = platform::ImeMode::Off;

// The own-location field is masked for targets 1 and 10, where it takes a password or a key, and
// the stored 1001 is shown neither there nor for 2. relay_1 expects an empty text because the
// recorder's prefilledPassword is empty by default. The frequency label says MHz for 3, 4, 5 and
// 10 and KHz for the others.
INSTANTIATE_TEST_SUITE_P(
    StartUp, ConfigureForTargetTest,
    ::testing::Values(
        TargetCase{"site_6", u"6", true, true, 9, 10, true, 9, 20, kFree, 10, u"自局の運用場所", u"1001", true, 9, 0, u"Freq KHz(F1)"},
        TargetCase{"relay_1", u"1", false, false, 8, 12, false, 6, 30, kOff, 8, u"パスワード", u"", true, 8, u'*', u"Freq KHz(F1)"},
        TargetCase{"none_2", u"2", false, false, 8, 12, false, 6, 30, kOff, 8, u"", u"", false, 9, 0, u"Freq KHz(F1)"},
        TargetCase{"board_3", u"3", false, false, 9, 10, true, 6, 20, kFree, 10, u"自局の運用場所", u"1001", true, 6, 0, u"Freq MHz(F1)"},
        TargetCase{"board_4", u"4", false, false, 9, 10, true, 6, 20, kFree, 10, u"自局の運用場所", u"1001", true, 6, 0, u"Freq MHz(F1)"},
        TargetCase{"board_5", u"5", false, false, 9, 10, true, 6, 100, kFree, 10, u"自局の運用場所", u"1001", true, 6, 0, u"Freq MHz(F1)"},
        TargetCase{"board_10", u"10", false, true, 9, 10, true, 6, 20, kFree, 10, u"投稿KEY", u"", true, 10, u'*', u"Freq MHz(F1)"},
        // Any other target keeps the design state.
        TargetCase{"other_7", u"7", false, true, 9, 20, true, 6, 100, kFree, 10, u"自局の運用場所", u"1001", true, 9, 0, u"Freq KHz(F1)"}),
    NameOfCase());

// Nothing is stored before this start, so the values checked come from the design and the setup
// for site 6, not from a user's data.
TEST_F(SenderTest, DesignOfTheWindow) {
    ASSERT_TRUE(StartSender());
    const sender::QuilletForm& f = Form();
    EXPECT_EQ(f.BackColor(), 0x00C0FFC0u);
    EXPECT_EQ(f.Command4.Caption(), u"Hamlog からデータ取り込み(&R)");
    EXPECT_EQ(f.Command4.ToolTipText(), u"Hamlogの入力ウィンドウから取り込みます");
    EXPECT_EQ(f.Command2.Caption(), u"各ﾌｨｰﾙﾄﾞのALL Clear(&C)");
    EXPECT_EQ(f.Command2.ToolTipText(), u"上の４つのフィールド全てを白紙化します");
    EXPECT_EQ(f.Command1.Caption(), u"書き込み(&W)");
    EXPECT_EQ(f.Command1.ToolTipText(), u"サイトへ上の情報を送信します");
    EXPECT_TRUE(f.Command1.Graphical());
    EXPECT_EQ(f.Command3.Caption(), u"情報取り消し");
    EXPECT_EQ(f.Command3.ToolTipText(), u"送信済み情報を消去します。");
    EXPECT_TRUE(f.Command3.Graphical());
    EXPECT_EQ(f.Check1.Caption(), u"Code欄を「道の駅ｺｰﾄﾞ」に変換する");
    EXPECT_EQ(f.Label2.Caption(), u"Call (F2)");
    EXPECT_EQ(f.Label3.Caption(), u"Code(F3)");
    EXPECT_EQ(f.Label4.Caption(), u"Remarks(QTH etc)  (F4)");
    EXPECT_EQ(f.Label6.Caption(), u"自局のｺｰﾙｻｲﾝ");
    EXPECT_EQ(f.Label6.ToolTipText(), u"Max 10文字");
    EXPECT_EQ(f.Label7.ToolTipText(), u"Max 9文字");
    EXPECT_EQ(f.Combo2.ToolTipText(), u"QRP  MOBILE etc");
    EXPECT_EQ(f.Frame2.Caption(), u"Password");
    EXPECT_EQ(f.Text6.PasswordChar(), u'*');
    EXPECT_EQ(f.Text6.MaxLength(), 20u);
    // Text4 is left out: its input method depends on the target, as the remarksIme column above
    // shows.
    for (const platform::TextBox* box : {&f.Text1, &f.Text2, &f.Text3, &f.Text5, &f.Text8, &f.Text6}) {
        EXPECT_EQ(box->ImeMode(), platform::ImeMode::Off) << common::ToUtf8(box->Name());
    }
    EXPECT_FALSE(f.Text4.Font().bold);
    EXPECT_EQ(f.Text5.ForeColor(), 0x000000FFu);
    EXPECT_EQ(f.Text8.ForeColor(), 0x000000FFu);
    EXPECT_EQ(f.Text5.Alignment(), platform::TextAlignment::Center);
    EXPECT_EQ(f.Timer1.Interval(), 0);
    // Tab order.
    const platform::Control* order[] = {&f.Text8, &f.Combo3, &f.Combo2, &f.Command4, &f.Command3, &f.Text5, &f.Command1,
                                        &f.Text1, &f.Text2,  &f.Text3,  &f.Text4,    &f.Command2, &f.Check1, &f.Text6};
    // A control's place in the array is its expected tab index; 14 is the array's length and has
    // to change with it.
    for (int i = 0; i < 14; ++i) EXPECT_EQ(order[i]->TabIndex(), i) << common::ToUtf8(order[i]->Name());
    for (const platform::Control* c : f.Controls()) {
        if (c == &f.Frame1 || c == &f.Timer1) continue;
        EXPECT_NE(c->Container(), nullptr) << common::ToUtf8(c->Name());
    }
    EXPECT_EQ(f.Text6.Container(), &f.Frame2);
}

}  // namespace
}  // namespace sender_test
