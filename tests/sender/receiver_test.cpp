/*
 * Runs the sender window against a headless logbook and checks which window messages it sends and
 * what the answers put into its controls. A test stores its settings, starts the logbook and the
 * sender, sets the logbook's answers and presses Alt+R; the window then asks for one field after
 * another, and the target and link number at the end of the command line decide what is asked and
 * how an answer is written. Texts that nobody asked for are tried as well: those with a Meron
 * prefix fill fields when the link is on, others change nothing. A logbook that hangs or closes in
 * the middle of an import is covered too.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "common/copy_data.h"
#include "common/cp932.h"
#include "common/text.h"
#include "sender/logbook_receiver.h"
#include "sender_fixture.h"

namespace sender_test {
namespace {

// The logbook's field numbers of the input window.
constexpr int kCall = 1, kPort = 1, kFreq = 6, kMode = 7, kCode = 8, kQth = 12, kRem1 = 13, kRem2 = 14;

class ImportTest : public SenderTest {
protected:
    // The logbook's window has to exist before the import looks for it, and its version decides
    // whether the call is asked for in one request or two. Requests made during the start are
    // cleared, so the lists the tests compare begin with the import.
    void StartWithLogbook(platform::FileVersion version, std::u16string_view commandLine = kSiteLine) {
        StoreOwnData();
        logbook = std::make_unique<HeadlessLogbook>(hp.windows, version);
        ASSERT_TRUE(StartSender(commandLine));
        logbook->requests.clear();
    }
    void Import() { Press('R', platform::kAltMask); }
    // A copy-data text from another program, outside any import.
    void SendText(std::u16string_view text) {
        hp.windows.SendCopyData(hp.shell.WindowOf(Form()),
                                platform::ToCopyDataMessage(0x4242, common::BuildCopyDataText(0, text, common::ByteCountRule::Bytes)));
    }

    // Stays null in tests that call StartSender directly; those have no logbook to ask.
    std::unique_ptr<HeadlessLogbook> logbook;
};

TEST_F(ImportTest, OlderLogbookSendsCallAndPortableApartAndEveryRequestInOrder) {
    StartWithLogbook({4, 4, 9});
    // In the older versions field 0 is the call and field 1 the portable part; in the newer ones
    // field 1 is the whole call, which is why kCall and kPort share a number.
    logbook->fields = {{0, u"JA1ZZZ"}, {kPort, u"3"}, {kFreq, u"7.0250"}, {kMode, u"CW"}, {kCode, u"1001"}, {kQth, u"千代田区"}};
    Import();
    // A request's tag is 100 plus the field number, so 106 asks for kFreq and 112 for kQth. The
    // order matters: a later answer may overwrite what an earlier one filled in.
    EXPECT_EQ(logbook->requests, (std::vector<std::uint32_t>{100, 101, 106, 107, 108, 112, 113, 114, 115}));
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ/3");
    // The site target takes kHz: 7.0250 x 1000 = 7025, written with a thousands comma and one
    // decimal.
    EXPECT_EQ(Form().Text1.Text(), u"7,025.0");
    EXPECT_EQ(Form().Combo3.ListIndex(), 2);
    EXPECT_EQ(State().modeCode, 2);
    EXPECT_EQ(Form().Text3.Text(), u"1001");
    EXPECT_EQ(Form().Text4.Text(), u"");  // the site target takes no QTH remark
    EXPECT_EQ(State().pendingKey, u"Dummy");
    // Every request named the sender's window, carried no text and was made
    // outside any other send.
    for (const auto& sent : hp.windows.Sent()) {
        // The bus records messages to other windows as well, the answers to the sender among them,
        // so those are passed over.
        if (sent.to != logbook->Window()) continue;
        EXPECT_EQ(sent.message.from, hp.shell.WindowOf(Form()));
        EXPECT_TRUE(sent.message.bytes.empty());
        EXPECT_EQ(sent.depth, 1);
    }
    // The caret ends after the frequency, in the frequency field.
    EXPECT_EQ(Form().ActiveControl(), &Form().Text1);
    // "7,025.0" has seven characters, so position 7 is behind the last one.
    EXPECT_EQ(Form().Text1.SelStart(), 7u);
    EXPECT_FALSE(State().frequencyLock);
}

TEST_F(ImportTest, OlderLogbookWithEmptyPortableFieldKeepsTheCall) {
    StartWithLogbook({4, 4, 8});
    logbook->fields = {{0, u"JA1ZZZ"}, {kPort, u""}};
    Import();
    // No slash is added for an empty portable part, so the result is not "JA1ZZZ/".
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
}

TEST_F(ImportTest, NewerLogbookSendsOneCallRequest) {
    StartWithLogbook({5, 0, 1}, u"http://board.test=3=0");
    logbook->fields = {{kCall, u"KH0/JA1ZZZ"}, {kFreq, u"7.0250"}, {kQth, u"東京都"}};
    Import();
    // One request, 101, brings the call with its prefix, and target 3 leaves out the remark
    // requests 113 and 114.
    EXPECT_EQ(logbook->requests, (std::vector<std::uint32_t>{101, 106, 107, 108, 112, 115}));
    EXPECT_EQ(Form().Text2.Text(), u"KH0/JA1ZZZ");
    EXPECT_EQ(Form().Text1.Text(), u"7.0250");
    EXPECT_EQ(Form().Text4.Text(), u"東京都");
}

// One logbook answer and the text it must leave in one control. The text before the import is part
// of the case, so that an untouched field can be told from an emptied one.
struct AnswerCase {
    // googletest finds this friend through the argument's type and prints the case's name in a
    // failure instead of its raw bytes.
    friend void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view target;
    int field;
    std::u16string_view answer;
    const char* control;
    std::u16string_view before;
    std::u16string_view expected;
};

class LogbookAnswerTest : public ImportTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LogbookAnswerTest, AnswerFillsItsFieldByTarget) {
    const AnswerCase& c = GetParam();
    StartWithLogbook({5, 0, 1}, u"http://t.test=" + std::u16string(c.target) + u"=0");
    // The cast is unchecked, so a case may name only text boxes.
    auto* box = static_cast<platform::TextBox*>(Form().FindControl(common::FromUtf8(c.control)));
    box->SetText(std::u16string(c.before));
    logbook->fields = {{c.field, std::u16string(c.answer)}};
    Import();
    EXPECT_EQ(box->Text(), c.expected);
}

// Targets 6 and 1 turn MHz into kHz, 14.0255 becoming 14,025.5, while target 3 keeps the answer as
// it came. Target 10 leaves both the frequency and the remarks alone. "7.02.5" is not a number, so
// the old 14 stays. For the place name, target 6 empties the remarks and target 4 fills them.
INSTANTIATE_TEST_SUITE_P(
    Import, LogbookAnswerTest,
    ::testing::Values(AnswerCase{"freq_site_7", u"6", kFreq, u"7.0250", "Text1", u"", u"7,025.0"},
                      AnswerCase{"freq_site_144", u"6", kFreq, u"144.2000", "Text1", u"", u"144,200.0"},
                      AnswerCase{"freq_relay_khz", u"1", kFreq, u"14.0255", "Text1", u"", u"14,025.5"},
                      AnswerCase{"freq_board_as_is", u"3", kFreq, u"7.0250", "Text1", u"", u"7.0250"},
                      AnswerCase{"freq_target_10_untouched", u"10", kFreq, u"7.0250", "Text1", u"21", u"21"},
                      AnswerCase{"freq_not_a_number_keeps_text", u"6", kFreq, u"7.02.5", "Text1", u"14", u"14"},
                      AnswerCase{"qth_site_empties_remarks", u"6", kQth, u"千代田区", "Text4", u"cq", u""},
                      AnswerCase{"qth_board_fills_remarks", u"4", kQth, u"千代田区", "Text4", u"cq", u"千代田区"},
                      AnswerCase{"qth_target_10_untouched", u"10", kQth, u"千代田区", "Text4", u"cq", u"cq"},
                      AnswerCase{"code", u"6", kCode, u"100110", "Text3", u"", u"100110"}),
    NameOfCase());

struct ModeCase {
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view answer;
    int item;
};

class ModeAnswerTest : public ImportTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeAnswerTest, ModeAnswerSelectsByItsFirstThreeCharacters) {
    StartWithLogbook({5, 0, 1});
    // No case expects item 3, so a result of 0 shows that the import chose it and did not just
    // leave the list alone.
    Form().Combo3.SetListIndex(3);
    logbook->fields = {{kMode, std::u16string(GetParam().answer)}};
    Import();
    EXPECT_EQ(Form().Combo3.ListIndex(), GetParam().item);
}

// Three characters are needed to tell SSB from SSTV, which share their first two. A mode without a
// match, such as FT8, selects item 0 and does not keep the old choice.
INSTANTIATE_TEST_SUITE_P(Import, ModeAnswerTest,
                         ::testing::Values(ModeCase{"rtty", u"RTTY", 5}, ModeCase{"wires", u"WIRES", 9}, ModeCase{"ws_lower", u"ws", 0},
                                           ModeCase{"ssb", u"SSB", 1}, ModeCase{"sstv", u"SSTV", 7}, ModeCase{"ft8", u"FT8", 0}),
                         NameOfCase());

TEST_F(ImportTest, RemarkFieldsAreAskedOnlyForTheSiteAndMarkedStationsFillTheCode) {
    Store(u"MyInfo", u"MichiConv", u"1");
    StartWithLogbook({5, 0, 1});
    // The mark may stand inside the remark: after it two characters are skipped and the code runs
    // up to the comma, giving 111 and then 222. Both remarks are asked for after the code field,
    // so they replace its 1001.
    logbook->fields = {{kCode, u"1001"}, {kRem1, u"道の駅□xx111,a"}, {kRem2, u"□xx222,b"}};
    Import();
    EXPECT_EQ(Form().Text3.Text(), u"222");  // REM2 comes last
    EndSender();

    StartWithLogbook({5, 0, 1}, u"http://relay.test=1=0");
    Import();
    EXPECT_EQ(logbook->requests, (std::vector<std::uint32_t>{101, 106, 107, 108, 112, 115}));
}

struct RemarkCase {
    friend void PrintTo(const RemarkCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::u16string_view remark;
    bool conversion;
    std::u16string_view expected;
};

class RemarkRuleTest : public ImportTest, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(RemarkRuleTest, MarkedRemarkGivesTheStationCode) {
    const RemarkCase& c = GetParam();
    // Without a stored setting the conversion is off, which the conversion_off case relies on.
    if (c.conversion) Store(u"MyInfo", u"MichiConv", u"1");
    StartWithLogbook({5, 0, 1});
    // The code field is answered before the remark, so 1001 left in Text3 means that the remark
    // gave no code.
    logbook->fields = {{kCode, u"1001"}, {kRem1, std::u16string(c.remark)}};
    Import();
    EXPECT_EQ(Form().Text3.Text(), c.expected);
}

// A code needs the conversion on, a white or black square, two characters to skip and a comma as
// its end. "□xx12345,name" gives 12345; "□x," ends before any code could begin.
INSTANTIATE_TEST_SUITE_P(Import, RemarkRuleTest,
                         ::testing::Values(RemarkCase{"white_square", u"□xx12345,name", true, u"12345"},
                                           RemarkCase{"conversion_off", u"□xx12345,name", false, u"1001"},
                                           RemarkCase{"black_square", u"■xx12345,name", true, u"12345"},
                                           RemarkCase{"no_comma", u"□xx12345", true, u"1001"},
                                           RemarkCase{"no_mark", u"xx12345,name", true, u"1001"},
                                           RemarkCase{"too_short", u"□x,", true, u"1001"}),
                         NameOfCase());

TEST_F(ImportTest, PaddedAnswersGiveTheTextWithoutNulsOrBlanks) {
    StartWithLogbook({5, 0, 1});
    // The length is given because a plain literal would end at the first NUL: two blanks, six
    // letters and digits and two NULs make 10 bytes.
    logbook->AnswerRaw(kCall, std::string("  JA1ZZZ\0\0", 10));
    logbook->AnswerRaw(kCode, std::string("1001") + std::string(252, ' ') + '\0');
    logbook->AnswerRaw(kQth, common::EncodeCp932(u"千代田区"));
    Import();
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text3.Text(), u"1001");
}

TEST_F(ImportTest, TextOutsideAnImportChangesNothing) {
    StartWithLogbook({5, 0, 1});
    // A call is put in first, so that any change by the two texts would show.
    Form().Text2.SetText(u"JA1AAA");
    SendText(u"MeronCallJA1ZZZ");  // link "0": no Meron rules either
    SendText(u"JR1XYZ");
    EXPECT_EQ(Form().Text2.Text(), u"JA1AAA");
    logbook->fields = {{kCall, u"JA1BBB"}};
    Import();
    SendText(u"JR1XYZ");  // after the import the key is "Dummy"
    EXPECT_EQ(Form().Text2.Text(), u"JA1BBB");
}

TEST_F(ImportTest, NoLogbookOrLinkOnAsksNothing) {
    StoreOwnData();
    ASSERT_TRUE(StartSender());
    // A finished import moves the caret to the frequency field, so the focus is put elsewhere to
    // show that this one did not.
    hp.driver.Focus(Form().Text4);
    Import();
    EXPECT_EQ(Form().ActiveControl(), &Form().Text4);
    EndSender();

    // Here a logbook is running, but the link number 1 turns the import off, for the key as well
    // as for the button.
    StartWithLogbook({5, 0, 1}, u"http://s.test=6=1");
    Import();
    hp.driver.Click(Form().Command4);  // disabled: no click
    EXPECT_TRUE(logbook->requests.empty());
}

// A logbook that stops answering costs one time-out: the import ends at the
// first request without an answer, silently, the fields filled before it
// kept, and an answer that comes late fills nothing.
TEST_F(ImportTest, AHungLogbookEndsTheImportAtTheFirstRequestWithoutAnswer) {
    StartWithLogbook({5, 0, 1});
    // Filled before the import, so that a late or missing frequency answer can be seen to leave
    // the old text.
    Form().Text1.SetText(u"14,025.0");
    Form().Text2.SetText(u"JA1AAA");
    logbook->fields = {{kCall, u"JA1ZZZ"}, {kFreq, u"7.0250"}, {kCode, u"1001"}};
    auto& bus = hp.windows;
    const platform::WindowHandle window = logbook->Window();
    // It answers the call and hangs from the frequency request on.
    bus.InstallMessageHook(window, [&bus, window](const platform::WindowMessage& message) -> std::optional<std::int64_t> {
        if (message.copyData.tag == 101) bus.SetHung(window, true);
        return std::nullopt;
    });
    Import();
    std::vector<std::uint64_t> asked;
    // Read from the bus, whose record also holds the request that the hung window never answered.
    for (const auto& sent : hp.windows.Sent()) {
        if (sent.to == window) asked.push_back(sent.message.tag);
    }
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{101, 106}));
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(Form().Text1.Text(), u"14,025.0");
    EXPECT_EQ(Form().Text3.Text(), u"");
    EXPECT_NE(Form().ActiveControl(), &Form().Text1);  // the caret step after the requests is skipped too
    EXPECT_TRUE(hp.dialogs.Messages().empty());
    EXPECT_EQ(State().pendingKey, u"Dummy");
    SendText(u"7.0250");  // the frequency's answer, too late
    EXPECT_EQ(Form().Text1.Text(), u"14,025.0");

    // Hung from the first request on: nothing is asked after it.
    bus.SetHung(window, true);
    Import();
    std::size_t more = 0;
    for (const auto& sent : hp.windows.Sent()) more += sent.to == window ? 1 : 0;
    // The record runs on over both imports: two requests from the first and one from the second
    // make three.
    EXPECT_EQ(more, asked.size() + 1);
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
}

TEST_F(ImportTest, LogbookClosingDuringTheImportShowsTheReadError) {
    StartWithLogbook({5, 0, 1});
    // The logbook answers the call and then goes away.
    const platform::WindowHandle window = logbook->Window();
    logbook->fields = {{kCall, u"JA1ZZZ"}};
    auto& bus = hp.windows;
    const platform::WindowHandle closer = window;
    // The window disappears while the frequency request is being handled. Unlike a hang, which
    // ends the import silently, this has to show a message, and the call filled before it stays.
    bus.InstallMessageHook(window, [&bus, closer](const platform::WindowMessage& message) -> std::optional<std::int64_t> {
        if (message.copyData.tag == 106) {
            bus.UnregisterWindow(closer);
            return std::nullopt;
        }
        return std::nullopt;
    });
    Import();
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, u"読み取りエラー(^^ゞ");
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
}

class MeronTest : public ImportTest {
protected:
    // No logbook is created; link number 1 makes the window take Meron texts sent to it from
    // outside.
    void StartLinked(std::u16string_view target) {
        StoreOwnData();
        ASSERT_TRUE(StartSender(u"http://t.test=" + std::u16string(target) + u"=1"));
    }
};

TEST_F(MeronTest, MeronTextsFillTheirFieldsOnlyWithTheLinkOn) {
    StartLinked(u"6");
    SendText(u"MeronCallJA1ZZZ");
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    SendText(u"MeronCode100110");
    EXPECT_EQ(Form().Text3.Text(), u"100110");
    // The number behind the prefix is already in kHz, so target 6 only formats it: 7025 becomes
    // 7,025.0.
    SendText(u"Meronfreq7025");
    EXPECT_EQ(Form().Text1.Text(), u"7,025.0");
    SendText(u"MeronModeRTTY");
    EXPECT_EQ(Form().Combo3.ListIndex(), 5);
    EndSender();

    // The same text with link number 0 must leave the field empty.
    StoreOwnData();
    ASSERT_TRUE(StartSender(u"http://t.test=6=0"));
    SendText(u"MeronCallJA1ZZZ");
    EXPECT_EQ(Form().Text2.Text(), u"");
}

TEST_F(MeronTest, MeronFrequencyByTargetAndNotOverATypedOne) {
    StartLinked(u"3");
    SendText(u"Meronfreq7025");
    // Target 3 wants MHz, so the kHz value is divided by 1000: 7025 gives 7.025 and 14025.5 gives
    // 14.0255.
    EXPECT_EQ(Form().Text1.Text(), u"7.025");
    // A frequency that came from a message may be replaced by the next one; the typed 21 below may
    // not.
    SendText(u"Meronfreq14025.5");
    EXPECT_EQ(Form().Text1.Text(), u"14.0255");
    SendText(u"Meronfreqabc");
    EXPECT_EQ(Form().Text1.Text(), u"14.0255");
    Form().Text1.SetText(u"");
    // Typed key by key and not set with SetText, because it has to count as the user's own entry.
    TypeInto(Form().Text1, u"21");
    SendText(u"Meronfreq7025");
    EXPECT_EQ(Form().Text1.Text(), u"21");
    EndSender();

    // Target 10 takes no frequency from the link, just as it takes none from the logbook.
    StartLinked(u"10");
    SendText(u"Meronfreq7025");
    EXPECT_EQ(Form().Text1.Text(), u"");
}

TEST_F(MeronTest, SameMeronModeAgainLeavesTheUsersChoice) {
    StartLinked(u"6");
    SendText(u"MeronModeCW");
    EXPECT_EQ(Form().Combo3.ListIndex(), 2);
    // The user changes the mode after the first text. Repeating CW must not undo that, so a text
    // equal to the last mode is passed over.
    hp.driver.SelectItem(Form().Combo3, 1);
    SendText(u"MeronModeCW");
    EXPECT_EQ(Form().Combo3.ListIndex(), 1);
    SendText(u"MeronModeFT8");
    EXPECT_EQ(Form().Combo3.ListIndex(), 0);
    // The last mode is remembered even when it matched no item of the list.
    EXPECT_EQ(State().lastMeronMode, u"FT8");
}

}  // namespace
}  // namespace sender_test
