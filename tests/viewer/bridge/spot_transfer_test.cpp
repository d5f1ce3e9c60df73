/*
 * Checks how a table row becomes a PreparedSpot and how LogbookFiller sends it to the logbook. A
 * fill sends fifteen clearing messages, then call, frequency, location, remark, mode and code in
 * that order, as tagged copy-data texts. The window named in the logbook's answer is brought to
 * the front and gets Alt+D and Down; with the code check on and a code present, one more message
 * names a second window, which gets Alt+T. The headless platform records messages, front requests
 * and keystrokes for comparison.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/bridge/spot_transfer.h"

namespace {

using bridge_test::HeadlessLogbook;
using bridge_test::Received;
using bridge_test::Sent;
using viewer::FillOutcome;
using viewer::FillSettings;
using bridge_test::RowFields;

struct TransferFixture {
    // Has to stand first: members are initialised in declaration order, and the logbook, the
    // viewer's handle, the station data and the filler are built from parts of it.
    platform::headless::HeadlessPlatform hp;
    HeadlessLogbook logbook{hp.windows};
    platform::WindowHandle own = hp.windows.RegisterWindow(u"ThunderRT6FormDC", u"Zelk");
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside{hp.shell};
    viewer::LogbookFiller filler{hp.windows, hp.shell};

    FillOutcome Transfer(const RowFields& cells, int level, FillSettings settings = {}) {
        // With the link flag false, a longer part after the slash moves to the front as the main
        // call.
        const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown(cells), modes, roadside, false);
        return filler.FillLogbookInput(own, logbook.main, level, settings, spot);
    }
};

std::vector<Received> AfterClears(const std::vector<Received>& fields) { return test_support::TransferSequence(fields); }

struct SequenceCase {
    const char* rule;
    // Frequency in kHz, call, code or station name, mode, and location name.
    RowFields cells;
    // Level 5 sends the call in one message with tag 196609. Level 4 splits it into tag 196608 for
    // the main call and tag 1 for the other part, and level 0 sends no call.
    int level;
    // 1 sends the remark under tag 13, 2 under tag 14. Level 4 also uses tag 14 for $DX right
    // after the call, so with 2 the later remark replaces it, even when empty.
    int toRemarks;
    // Frequency, location and remark are sent even when empty, which the bare Sent(6), Sent(12)
    // and Sent(13) stand for. An empty mode or code sends no message and makes the list shorter.
    std::vector<Received> fields;  // after the fifteen clearing messages
};

TEST(FillLogbookInput, SendsTheWholeSequenceByLevelAndCallSign) {
    // KH0/JA1ZZZ turns round because six characters beat three, while the equal parts of AB1/CD2
    // stay. The frequency is divided by 1000 and written with four decimals, without a leading
    // zero: 144200 gives 144.2000 and 500 gives .5000. Commas and blanks are dropped first, but
    // 7025- and 7.02.5 are rejected as a whole and sent as empty text.
    const SequenceCase cases[] = {
        {"portable suffix, level 4: two fields", {u"7025", u"JA1ZZZ/1", u"1001", u"CW", u"千代田区"}, 4, 1,
         {Sent(196608, u"JA1ZZZ"), Sent(1, u"1"), Sent(6, u"7.0250"), Sent(12, u"千代田区"), Sent(13), Sent(7, u"CW"),
          Sent(8, u"1001")}},
        {"portable suffix, level 5: one field", {u"7025", u"JA1ZZZ/1", u"1001", u"CW", u"千代田区"}, 5, 1,
         {Sent(196609, u"JA1ZZZ/1"), Sent(6, u"7.0250"), Sent(12, u"千代田区"), Sent(13), Sent(7, u"CW"),
          Sent(8, u"1001")}},
        {"prefix before the call, level 4: $DX, then REM2 replaces it", {u"14025", u"KH0/JA1ZZZ", u"", u"SSB", u""}, 4, 2,
         {Sent(196608, u"JA1ZZZ"), Sent(1, u"KH0"), Sent(14, u"$DX"), Sent(6, u"14.0250"), Sent(12), Sent(14),
          Sent(7, u"SSB")}},
        {"prefix before the call, level 5: swapped", {u"14025", u"KH0/JA1ZZZ", u"", u"SSB", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ/KH0"), Sent(6, u"14.0250"), Sent(12), Sent(13), Sent(7, u"SSB")}},
        {"equal lengths: no swap", {u"7025", u"AB1/CD2", u"", u"CW", u""}, 5, 1,
         {Sent(196609, u"AB1/CD2"), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
        {"equal lengths, level 4: NOR, no kind message", {u"7025", u"AB1/CD2", u"", u"CW", u""}, 4, 1,
         {Sent(196608, u"AB1"), Sent(1, u"CD2"), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
        {"lower case empties the call", {u"7025", u"ja1zzz/p", u"", u"CW", u""}, 5, 1,
         {Sent(196609), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
        {"lower case empties the call, level 4", {u"7025", u"ja1zzz/p", u"", u"CW", u""}, 4, 1,
         {Sent(196608), Sent(1), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
        {"level 0: no call sign", {u"7025", u"JA1ZZZ", u"1001", u"CW", u""}, 0, 1,
         {Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW"), Sent(8, u"1001")}},
        {"frequency with separators", {u"7,025.0", u"JA1ZZZ", u"", u"", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13)}},
        {"frequency above 100 MHz", {u"144200", u"JA1ZZZ", u"", u"", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"144.2000"), Sent(12), Sent(13)}},
        {"frequency below 1 MHz", {u"500", u"JA1ZZZ", u"", u"", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u".5000"), Sent(12), Sent(13)}},
        {"frequency with another character", {u"7025-", u"JA1ZZZ", u"", u"", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6), Sent(12), Sent(13)}},
        {"frequency with two points", {u"7.02.5", u"JA1ZZZ", u"", u"", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6), Sent(12), Sent(13)}},
        {"BEACON has no logbook mode", {u"50100", u"JA1ZZZ", u"", u"BEACON", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"50.1000"), Sent(12), Sent(13)}},
        {"TV Stn has no logbook mode", {u"1200000", u"JA1ZZZ", u"", u"TV Stn", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"1200.0000"), Sent(12), Sent(13)}},
        {"the mode matches in upper case", {u"7025", u"JA1ZZZ", u"", u"cw", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
        {"a mode that is none of the ten", {u"7025", u"JA1ZZZ", u"", u"C4FM", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13)}},
        {"full-width asterisk dropped from the code", {u"7025", u"JA1ZZZ", u"10＊01", u"RTTY", u""}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"RTT"), Sent(8, u"1001")}},
        {"blanks inside the code and call", {u" 7025 ", u" JA1 ZZZ ", u" 10 01 ", u" WiRES ", u"  港区 "}, 5, 1,
         {Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12, u"港区"), Sent(13), Sent(7, u"WIR"),
          Sent(8, u"1001")}},
        {"a station name without a data file: no code", {u"7025", u"JA8ZZZ", u"なとわ・えさん", u"CW", u""}, 5, 1,
         {Sent(196609, u"JA8ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13), Sent(7, u"CW")}},
    };
    // Blanks and the full-width asterisk vanish from a code, so 10＊01 goes out as 1001. A station
    // name needs the data file to become a code; none is set here, so no code is sent.
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.rule);
        TransferFixture f;
        EXPECT_EQ(f.Transfer(c.cells, c.level, FillSettings{false, c.toRemarks}), FillOutcome::Finished);
        EXPECT_EQ(f.logbook.received, AfterClears(c.fields));
        EXPECT_EQ(f.logbook.Fronts(), std::vector<std::u16string>{u"HAMLOG 入力"});
        EXPECT_EQ(f.logbook.Keys(), (std::vector<std::u16string>{u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down"}));
    }
}

TEST(FillLogbookInput, CountsTheLocationNameInShiftJisBytes) {
    TransferFixture f;
    f.Transfer({u"7025", u"JA1ZZZ", u"100103", u"CW", u"東京都港区"}, 5);
    // Fifteen clears and six fields make 21. Index 15 is the call, 16 the frequency and 17 the
    // location.
    ASSERT_EQ(f.logbook.received.size(), 21u);
    // The bytes are spelled out instead of going through Sent, so the encoding is checked against
    // fixed values. Five characters of two bytes each make ten.
    EXPECT_EQ(f.logbook.received[17], (Received{12, "\x93\x8c\x8b\x9e\x93\x73\x8d\x60\x8b\xe6"}));
    EXPECT_EQ(f.logbook.received[17].bytes.size(), 10u);
}

TEST(FillLogbookInput, ConvertsAStationNameWithTheDataFile) {
    TransferFixture f;
    f.roadside.SetDataFile(bridge_test::SampleStations());
    // One station name yields two messages: the remark under tag 13 and the code 0104 under tag 8.
    f.Transfer({u"7025", u"JA8ZZZ", u"なとわ・えさん", u"CW", u"函館市"}, 5, FillSettings{false, 1});
    EXPECT_EQ(f.logbook.received,
              AfterClears({Sent(196609, u"JA8ZZZ"), Sent(6, u"7.0250"), Sent(12, u"函館市"),
                           Received{13, "\x93\xb9\x82\xcc\x89\x77\x20\x82\xc8\x82\xc6\x82\xed\x81\x45\x82\xa6\x82\xb3"
                                        "\x82\xf1\x2c\x94\x9f\x8a\xd9\x8e\x73"},
                           Sent(7, u"CW"), Sent(8, u"0104")}));
}

TEST(FillLogbookInput, SendsTheRemarkToRem2AndAnUnknownStationAsNoCode) {
    TransferFixture f;
    f.roadside.SetDataFile(bridge_test::SampleStations());
    // A failed lookup still sends the remark message, empty and under tag 14, but leaves out the
    // code message.
    f.Transfer({u"7025", u"JA8ZZZ", u"どこにもない駅", u"CW", u""}, 5, FillSettings{false, 2});
    EXPECT_EQ(f.logbook.received, AfterClears({Sent(196609, u"JA8ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(14), Sent(7, u"CW")}));
}

TEST(FillLogbookInput, CodeCheckFinishFrontsTheCheckWindowAndPressesAltT) {
    TransferFixture f;
    f.Transfer({u"7025", u"JA1ZZZ", u"1001", u"CW", u""}, 5, FillSettings{true, 1});
    // Tag 19 has no text and comes last, after the code it is to check. Its answer names the check
    // window instead of the input window.
    EXPECT_EQ(f.logbook.received, AfterClears({Sent(196609, u"JA1ZZZ"), Sent(6, u"7.0250"), Sent(12), Sent(13),
                                               Sent(7, u"CW"), Sent(8, u"1001"), Sent(19)}));
    EXPECT_EQ(f.logbook.Fronts(), (std::vector<std::u16string>{u"HAMLOG 入力", u"HAMLOG コードチェック"}));
    EXPECT_EQ(f.logbook.Keys(), (std::vector<std::u16string>{u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down",
                                                              u"HAMLOG コードチェック Alt+T"}));
}

TEST(FillLogbookInput, CodeCheckWithoutACodeFinishesPlainly) {
    TransferFixture f;
    // The setting alone is not enough: with an empty code neither tag 19 nor Alt+T is sent.
    f.Transfer({u"7025", u"JA1ZZZ", u"", u"CW", u""}, 5, FillSettings{true, 1});
    EXPECT_EQ(f.logbook.received.back(), Sent(7, u"CW"));
    EXPECT_EQ(f.logbook.Keys(), (std::vector<std::u16string>{u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down"}));
}

// Keys sent that the logbook does not confirm in time are in its input
// queue: the fill goes on (the check after Alt+D and Down, then Alt+T), so
// a slow logbook still gets the whole sequence, and the outcome says so.
TEST(FillLogbookInput, KeysNotConfirmedInTimeDoNotDropTheRestOfTheFill) {
    struct Case {
        const char* finish;
        bool codeCheck;
        std::vector<std::u16string> keys;
        std::size_t texts;
    };
    // Fifteen clears and six fields give 21 texts; the code check adds tag 19 and makes it 22.
    const Case cases[] = {
        {"code check", true, {u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down", u"HAMLOG コードチェック Alt+T"}, 22},
        {"plain", false, {u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down"}, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finish);
        TransferFixture f;
        // Only the input window hangs. The main window goes on answering, so the texts get through
        // and just the keys stay unconfirmed.
        f.hp.windows.SetHung(f.logbook.input, true);
        EXPECT_EQ(f.Transfer({u"7025", u"JA1ZZZ", u"1001", u"CW", u""}, 5, FillSettings{c.codeCheck, 1}),
                  FillOutcome::KeysNotConfirmed);
        EXPECT_EQ(f.logbook.received.size(), c.texts);
        EXPECT_EQ(f.logbook.Keys(), c.keys);
    }
}

TEST(FillLogbookInput, StopsSilentlyWhenTheLogbookIsMissingHungOrAnswersNoWindow) {
    {
        SCOPED_TRACE("no logbook window: nothing is sent");
        TransferFixture f;
        const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown({u"7025", u"JA1ZZZ", u"", u"CW", u""}), f.modes, f.roadside, false);
        EXPECT_EQ(f.filler.FillLogbookInput(f.own, 0, 5, {}, spot), FillOutcome::NoAnswer);
        EXPECT_TRUE(f.hp.windows.Sent().empty());
        EXPECT_TRUE(f.hp.windows.Keystrokes().empty());
    }
    {
        SCOPED_TRACE("a hung logbook costs one send, not twenty");
        TransferFixture f;
        f.hp.windows.SetHung(f.logbook.main, true);
        EXPECT_EQ(f.Transfer({u"7025", u"JA1ZZZ", u"", u"CW", u""}, 5), FillOutcome::NoAnswer);
        // The one send is the first clearing message. Its missing answer ends the fill, which
        // saves a wait for each of the nineteen messages that would follow.
        EXPECT_EQ(f.hp.windows.Sent().size(), 1u);
        EXPECT_TRUE(f.hp.windows.Keystrokes().empty());
    }
    {
        SCOPED_TRACE("an answer that names no window: no keystrokes");
        TransferFixture f;
        // Registered without a handler, so the sends go through but no answer gives a window to
        // front.
        const platform::WindowHandle silent = f.hp.windows.RegisterWindow(u"TThwin", u"silent");
        const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown({u"7025", u"JA1ZZZ", u"", u"CW", u""}), f.modes, f.roadside, false);
        EXPECT_EQ(f.filler.FillLogbookInput(f.own, silent, 5, {}, spot), FillOutcome::NoFrontWindow);
        // Fifteen clears and five fields; the empty code adds no message.
        EXPECT_EQ(f.hp.windows.Sent().size(), 20u);
        EXPECT_TRUE(f.hp.windows.Keystrokes().empty());
    }
}

TEST(FillLogbookInput, TheFrontStepWaitsUntilTheViewerHoldsTheFocus) {
    // The user is in another program when the fill reaches its front step;
    // our pending events run meanwhile, and one of them is the focus
    // coming back to the viewer.
    for (const bool codeCheck : {false, true}) {
        SCOPED_TRACE(codeCheck ? "code check finish" : "plain finish");
        TransferFixture f;
        f.hp.windows.SetProgramHoldsFocus(false);
        // Stays empty if the posted event does not run during the fill. An empty optional does not
        // equal 0, so a fill that skips the wait fails the check below.
        std::optional<std::size_t> frontsWhenBack;
        // The focus returns only through this queued event, so the filler has to run pending
        // events while it waits.
        f.hp.queue.Post([&f, &frontsWhenBack] {
            frontsWhenBack = f.hp.windows.FrontRequests().size();
            f.hp.windows.SetProgramHoldsFocus(true);
        });
        EXPECT_EQ(f.Transfer({u"7025", u"JA1ZZZ", u"1001", u"CW", u""}, 5, FillSettings{codeCheck, 1}), FillOutcome::Finished);
        EXPECT_EQ(frontsWhenBack, 0u) << "nothing is brought to the front before the focus is back";
        EXPECT_EQ(f.logbook.Fronts().front(), u"HAMLOG 入力");
        EXPECT_EQ(f.logbook.Keys().front(), u"HAMLOG 入力 Alt+D");
    }
}

TEST(FillLogbookInput, PastTheFocusWaitsBoundTheFrontStepGoesAhead) {
    // The focus never comes back (the user works in another program): each
    // front step waits its bound, then brings the window forward all the same.
    TransferFixture f;
    // A separate filler with a bound of one millisecond, since here the wait is certain to run
    // out.
    viewer::LogbookFiller filler{f.hp.windows, f.hp.shell, std::chrono::milliseconds(1)};
    f.hp.windows.SetProgramHoldsFocus(false);
    const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown({u"7025", u"JA1ZZZ", u"1001", u"CW", u""}), f.modes, f.roadside, false);
    // A wait that runs out is not reported: the outcome is the same Finished as with the focus in
    // place.
    EXPECT_EQ(filler.FillLogbookInput(f.own, f.logbook.main, 5, FillSettings{true, 1}, spot), FillOutcome::Finished);
    EXPECT_EQ(f.logbook.Fronts(), (std::vector<std::u16string>{u"HAMLOG 入力", u"HAMLOG コードチェック"}));
    EXPECT_EQ(f.logbook.Keys(), (std::vector<std::u16string>{u"HAMLOG 入力 Alt+D", u"HAMLOG 入力 Down",
                                                              u"HAMLOG コードチェック Alt+T"}));
}

TEST(FillLogbookInput, TheCodeChecksSecondFrontStepFollowsTheFillWithoutWaiting) {
    // The fill's own front step gave the focus to the logbook; its check
    // window comes up at once, with no wait for the viewer's focus (which
    // would run our events and cost its whole bound on every transfer).
    platform::headless::HeadlessPlatform hp;
    const platform::WindowHandle own = hp.windows.RegisterWindow(u"ThunderRT6FormDC", u"Zelk");
    const platform::WindowHandle input = hp.windows.RegisterWindow(u"TThinput", u"HAMLOG 入力");
    const platform::WindowHandle check = hp.windows.RegisterWindow(u"TTcode", u"HAMLOG コードチェック");
    bool eventsRanBeforeTheCheckKey = false;
    // The logbook is built by hand because its answer to tag 19 has to take the focus away at that
    // very moment, after the first front step is done.
    const platform::WindowHandle main = hp.windows.RegisterWindow(
        u"TThwin", u"Turbo HAMLOG/Win", [&](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
            if (m.kind != platform::WindowMessage::Kind::CopyData) return std::nullopt;
            // Messages with other tags name the input window, which therefore gets the first front
            // step and the first two keys.
            if (m.copyData.tag != 19) return static_cast<std::int64_t>(input);
            hp.windows.SetProgramHoldsFocus(false);
            // The full sequence has three keystrokes. If this event runs while fewer are recorded,
            // the filler let events run before Alt+T, which means it waited.
            hp.queue.Post([&] { eventsRanBeforeTheCheckKey = hp.windows.Keystrokes().size() < 3; });
            return static_cast<std::int64_t>(check);
        });
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside{hp.shell};
    // The bound is long, so a wait at the check window would have ample time to run the posted
    // event.
    viewer::LogbookFiller filler{hp.windows, hp.shell, std::chrono::seconds(10)};
    const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown({u"7025", u"JA1ZZZ", u"1001", u"CW", u""}), modes, roadside, false);
    EXPECT_EQ(filler.FillLogbookInput(own, main, 5, FillSettings{true, 1}, spot), FillOutcome::Finished);
    ASSERT_EQ(hp.windows.Keystrokes().size(), 3u);
    EXPECT_EQ(hp.windows.WindowTitle(hp.windows.Keystrokes().back().front), u"HAMLOG コードチェック");
    // Runs the event if it is still queued; it then counts three keystrokes and leaves the flag
    // false. It runs once, so a true set during the fill would remain.
    hp.shell.DoEvents();
    EXPECT_FALSE(eventsRanBeforeTheCheckKey);
}

TEST(FillLogbookInput, EveryMessageCarriesTheViewerWindowAndTravelsAsCopyDataText) {
    TransferFixture f;
    f.Transfer({u"7025", u"JA1ZZZ/1", u"1001", u"CW", u""}, 5);
    // The loop covers the clearing messages as well as the fields.
    for (const auto& sent : f.hp.windows.Sent()) {
        EXPECT_EQ(sent.to, f.logbook.main);
        EXPECT_EQ(sent.message.from, f.own);
        EXPECT_EQ(sent.depth, 1);
    }
}

TEST(PrepareSpot, KeepsTheReportersOrderWithTheAwardLink) {
    platform::headless::HeadlessPlatform hp;
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside{hp.shell};
    // The kind is $DX although KH0 stays in front: the longer part stands second in the report,
    // and the flag only keeps the two from changing places.
    const viewer::PreparedSpot linked = viewer::PrepareSpot(bridge_test::Shown({u"14025", u"KH0/JA1ZZZ", u"", u"CW", u""}), modes, roadside, true);
    EXPECT_EQ(linked.mainCall, u"KH0");
    EXPECT_EQ(linked.secondPart, u"JA1ZZZ");
    EXPECT_EQ(linked.callKind, u"$DX");
    const viewer::PreparedSpot unlinked = viewer::PrepareSpot(bridge_test::Shown({u"14025", u"KH0/JA1ZZZ", u"", u"CW", u""}), modes, roadside, false);
    EXPECT_EQ(unlinked.mainCall, u"JA1ZZZ");
    EXPECT_EQ(unlinked.secondPart, u"KH0");
    // The call is split at the first slash, so the second part keeps the other one. Its three
    // characters against six cause no swap.
    const viewer::PreparedSpot twoSlashes = viewer::PrepareSpot(bridge_test::Shown({u"7025", u"JA1ZZZ/1/P", u"", u"CW", u""}), modes, roadside, false);
    EXPECT_EQ(twoSlashes.mainCall, u"JA1ZZZ");
    EXPECT_EQ(twoSlashes.secondPart, u"1/P");
}

}  // namespace
