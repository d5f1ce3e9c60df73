/*
 * Checks the table that turns a mode shown in the grid into the logbook's name for it. Ten
 * numbered entries start from built-in defaults, Load replaces those that have a stored key, and
 * Store writes an entry through to the settings.
 */
#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "common/settings_store.h"
#include "viewer/bridge/mode_name_table.h"

namespace {

using viewer::ModeNameTable;

TEST(ModeNameTable, MissingKeysGiveTheFirstThreeLettersUpperCased) {
    const auto folder = test_support::FreshFolder("zelk_bridge_");
    common::SettingsStore settings(common::FromUtf8(folder.generic_string()), u"Zelk.INI");
    ModeNameTable table;
    table.Load(settings);
    const std::u16string expected[] = {u"SSB", u"CW", u"FM", u"AM", u"RTT", u"PSK", u"SST", u"WS", u"WIR", u"ATV"};
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(table.Entry(n), expected[n - 1]) << n;
}

TEST(ModeNameTable, StoredValuesStayAsTheyAreEvenEmptyOrLong) {
    const auto folder = test_support::FreshFolder("zelk_bridge_");
    common::SettingsStore settings(common::FromUtf8(folder.generic_string()), u"Zelk.INI");
    // Load does not apply the typing rules of the dialog, so the dash and the seven characters
    // stay.
    settings.WriteSetting(u"Modecfg", u"Mode5", u"RTTY-45");
    settings.WriteSetting(u"Modecfg", u"Mode2", u"");
    ModeNameTable table;
    table.Load(settings);
    EXPECT_EQ(table.Lookup(u"RTTY"), u"RTTY-45");
    EXPECT_EQ(table.Lookup(u"CW"), u"");
    EXPECT_EQ(table.Lookup(u"SSB"), u"SSB");
}

TEST(ModeNameTable, LookupMatchesTheTrimmedModeInUpperCase) {
    // The grid shows the page upper-cased ("WIRES"); a right click may turn a cell to lower case.
    ModeNameTable table;
    // Matching ignores case and outer blanks but does not fold full-width letters into plain ones.
    // An unknown mode gives an empty string, the same result as an entry stored empty.
    const struct {
        std::u16string mode;
        std::u16string entry;
    } cases[] = {{u"WiRES", u"WIR"}, {u" SSTV ", u"SST"}, {u"WIRES", u"WIR"}, {u"ssb", u"SSB"},
                 {u"ＳＳＢ", u""}, {u"C4FM", u""}, {u"BEACON", u""}, {u"TV STN", u""},
                 {u"Mode選択", u""}, {u"", u""}};
    for (const auto& c : cases) EXPECT_EQ(table.Lookup(c.mode), c.entry) << common::ToUtf8(c.mode);
}

TEST(ModeNameTable, StoreWritesTheKeyAtOnce) {
    const auto folder = test_support::FreshFolder("zelk_bridge_");
    common::SettingsStore settings(common::FromUtf8(folder.generic_string()), u"Zelk.INI");
    ModeNameTable table;
    table.Store(9, u"C4FM", settings);
    EXPECT_EQ(settings.ReadSetting(u"Modecfg", u"Mode9"), u"C4FM");
    // A second table shows that the value comes from the settings and not from the first table's
    // memory.
    ModeNameTable reread;
    reread.Load(settings);
    EXPECT_EQ(reread.Lookup(u"WiRES"), u"C4FM");
}

}  // namespace
