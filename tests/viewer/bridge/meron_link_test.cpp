/*
 * Passes table rows through PrepareSpot and PassSpotToMeron on a headless platform where a fixture
 * window plays the receiving program. A row becomes one copy-data text, and the number the window
 * answers decides the outcome: 1 counts as sent and leads to a request to front the window, -1
 * counts as refused and leads to a message box. Each case builds a new platform, so messages,
 * front requests and dialogs start empty.
 */
#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "viewer/bridge/meron_link.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/bridge/spot_transfer.h"

namespace {

using viewer::MeronOutcome;

// The award-progress program on the headless bus: records what it receives
// and answers with `answer`.
struct MeronFixture {
    // The window handler captures this, so a fixture has to stay where it was built; a copy would
    // leave the handler recording into the old object.
    explicit MeronFixture(std::int64_t answer = 1) {
        meron = hp.windows.RegisterWindow(u"TMeron", u"AJA/JCC/JCG 進捗状況",
                                          [this, answer](const platform::WindowMessage& m) -> std::optional<std::int64_t> {
                                              received.push_back(bridge_test::Received{static_cast<std::int64_t>(m.copyData.tag), m.copyData.bytes});
                                              return answer;
                                          });
        own = hp.windows.RegisterWindow(u"ZelkForm", u"Zelk");
    }
    MeronOutcome Pass(const bridge_test::RowFields& cells) {
        // The last argument is the award link flag: with true the two parts of a call keep their
        // reported order.
        const viewer::PreparedSpot spot = viewer::PrepareSpot(bridge_test::Shown(cells), modes, roadside, true);
        return viewer::PassSpotToMeron(hp.windows, hp.dialogs, own, spot);
    }
    platform::headless::HeadlessPlatform hp;
    platform::WindowHandle meron = 0;
    platform::WindowHandle own = 0;
    viewer::ModeNameTable modes;
    viewer::RoadsideData roadside{hp.shell};
    std::vector<bridge_test::Received> received;
};

TEST(PassSpotToMeron, SendsCallCodeKindAndFrequencyThenFrontsMeron) {
    // Each of the four parts is closed by a plus sign. An empty code keeps its place, hence the
    // two signs in KH0/JA1ZZZ++$DX+14.0250+. The frequency goes from kHz to MHz with four
    // decimals, so 7025 and 7,025.0 both give 7.0250.
    const struct {
        const char* rule;
        bridge_test::RowFields cells;
        std::u16string text;
    } cases[] = {
        {"a plain call", {u"7025", u"JA1ZZZ", u"1001", u"CW", u""}, u"JA1ZZZ+1001+NOR+7.0250+"},
        {"the reporter's order stays", {u"14025", u"KH0/JA1ZZZ", u"", u"SSB", u""}, u"KH0/JA1ZZZ++$DX+14.0250+"},
        {"a portable suffix", {u"7,025.0", u"JA1ZZZ/1", u"100101", u"CW", u""}, u"JA1ZZZ/1+100101+NOR+7.0250+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        MeronFixture f;
        EXPECT_EQ(f.Pass(c.cells), MeronOutcome::Sent);
        EXPECT_EQ(f.received, std::vector<bridge_test::Received>{bridge_test::Sent(0, c.text)});
        EXPECT_EQ(f.hp.windows.Sent().at(0).message.from, f.own);
        ASSERT_EQ(f.hp.windows.FrontRequests().size(), 1u);
        EXPECT_EQ(f.hp.windows.FrontRequests()[0].title, u"AJA/JCC/JCG 進捗状況");
        EXPECT_TRUE(f.hp.dialogs.Messages().empty());
    }
}

TEST(PassSpotToMeron, SendsTheConvertedStationCodeButNoRemark) {
    MeronFixture f;
    f.roadside.SetDataFile(bridge_test::SampleStations());
    f.Pass({u"7025", u"JA1ZZZ", u"八王子滝山", u"CW", u""});
    EXPECT_EQ(f.received, std::vector<bridge_test::Received>{bridge_test::Sent(0, u"JA1ZZZ+1002+NOR+7.0250+")});
}

TEST(PassSpotToMeron, SaysSoWhenMeronIsMissingOrRefuses) {
    {
        // A bare platform is used because the fixture would register the TMeron window, which has
        // to be absent here.
        platform::headless::HeadlessPlatform hp;
        const viewer::PreparedSpot spot;
        EXPECT_EQ(viewer::PassSpotToMeron(hp.windows, hp.dialogs, 0, spot), MeronOutcome::NotRunning);
        ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
        EXPECT_EQ(hp.dialogs.Messages()[0].text, u"Meronが起動していないのでは？");
        EXPECT_TRUE(hp.windows.Sent().empty());
    }
    {
        MeronFixture f(-1);
        EXPECT_EQ(f.Pass({u"7025", u"JA1ZZZ", u"", u"CW", u""}), MeronOutcome::Refused);
        ASSERT_EQ(f.hp.dialogs.Messages().size(), 1u);
        EXPECT_EQ(f.hp.dialogs.Messages()[0].text, u"Meron(進捗状況表)が起動していないのでは？");
        EXPECT_TRUE(f.hp.windows.FrontRequests().empty());
    }
    {
        MeronFixture f;
        // A hung window gives no answer, and that counts as a refusal just like -1.
        f.hp.windows.SetHung(f.meron, true);
        EXPECT_EQ(f.Pass({u"7025", u"JA1ZZZ", u"", u"CW", u""}), MeronOutcome::Refused);
        EXPECT_EQ(f.hp.dialogs.Messages().size(), 1u);
    }
}

}  // namespace
