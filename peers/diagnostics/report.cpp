/*
 * Collects facts about this program, the system and the programs it works with into sections of
 * name and value lines, and turns a finished report into text to show or save. ProgramSection and
 * PeersSection take their readings from the platform facilities when they are called. A reading
 * that could not be taken goes through AddMeasured as an empty optional, so its line stays in the
 * report with the unknown mark. ReportText then only joins what the sections hold, and SaveReport
 * writes text it is given, so a caller builds the sections first, then the text, then the file.
 */
#include "peers/diagnostics/report.h"

#include <fstream>
#include <string>

#include "common/file_io.h"
#include "common/text.h"
#include "platform/system_facts.h"

namespace diagnostics {

namespace {

std::u16string TwoDigits(int value) { return common::FormatNumber(value, u"00"); }

std::u16string LevelText(peers::logbook::LogbookLevel level) {
    switch (level) {
    case peers::logbook::LogbookLevel::Older: return u"4 (4.9.0 より前の形式)";
    case peers::logbook::LogbookLevel::Newer: return u"5 (4.9.0 より後の形式)";
    case peers::logbook::LogbookLevel::Unknown: break;
    }
    // Reached by Unknown and by a value outside the enum; one text covers the three causes because
    // the level alone cannot tell them apart.
    return u"0 (見つからないか、バージョンが読めないか 4.9.0)";
}

std::u16string IntegrityText(platform::IntegrityRelation relation) {
    switch (relation) {
    case platform::IntegrityRelation::Same: return u"このプログラムと同じ";
    case platform::IntegrityRelation::Higher: return u"このプログラムより高い (管理者として実行中: こちらからのメッセージは届きません)";
    case platform::IntegrityRelation::Lower: return u"このプログラムより低い";
    }
    // A relation outside the three known ones reads the same as one that could not be measured.
    return std::u16string(kUnknown);
}

std::u16string Found(bool found) { return found ? u"起動している" : u"見つからない"; }

}  // namespace

std::u16string ReportText(const Report& report, const platform::WallTime& madeAt) {
    std::u16string text = report.title + u"\r\n";
    text += u"作成: " + common::FormatNumber(madeAt.year, u"0000") + u'/' + TwoDigits(madeAt.month) + u'/' + TwoDigits(madeAt.day) +
            u' ' + TwoDigits(madeAt.hour) + u':' + TwoDigits(madeAt.minute) + u':' + TwoDigits(madeAt.second) + u"\r\n";
    for (const ReportSection& section : report.sections) {
        // The leading line end puts a blank line before each section, the first one included.
        text += u"\r\n[" + section.title + u"]\r\n";
        for (const ReportLine& line : section.lines) text += line.name + u": " + line.value + u"\r\n";
    }
    return text;
}

std::u16string SafeAddress(std::u16string_view address) {
    std::u16string safe = platform::WithoutUserInfo(address);
    const std::size_t query = safe.find(u'?');
    if (query == std::u16string::npos) return safe;
    std::u16string result = safe.substr(0, query + 1);
    std::size_t start = query + 1;
    // start may equal the size when the address ends in '?' or '&'; the item is then empty and the
    // loop ends at the size check below.
    while (start <= safe.size()) {
        std::size_t end = safe.find_first_of(u"&#", start);
        if (end == std::u16string::npos) end = safe.size();
        const std::u16string item = safe.substr(start, end - start);
        const std::size_t equals = item.find(u'=');
        // Without '=' the position is npos, and substr then takes the whole item as the name.
        const std::u16string name = item.substr(0, equals);
        // The name is upper-cased before the search, so the searched word must stay in capitals to
        // match in any case.
        if (equals != std::u16string::npos && common::InStr(common::UCase(name), u"PASS") != 0) {
            result += name + u"=";
        } else {
            result += item;
        }
        if (end == safe.size()) break;
        result += safe[end];
        // A '#' ends the query, so the rest is copied as it is and an '&' inside it does not start
        // a new item.
        if (safe[end] == u'#') {
            result += safe.substr(end + 1);
            break;
        }
        start = end + 1;
    }
    return result;
}

// The revision follows the two-digit minor number without a separator: 1, 0 and revision 26 give
// "1.00" and then "1A", so "1.001A". Revision 0 adds nothing.
std::u16string VersionText(const common::BuildVersion& version) {
    std::u16string text = common::ToText(version.major) + u'.' + common::FormatNumber(version.minor, u"00");
    if (version.revision != 0) {
        static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
        std::u16string hex;
        // The remainder gives the lowest digit first, so each digit is inserted at the front: 26
        // yields 'A', then '1' before it.
        for (int value = version.revision; value > 0; value /= 16) hex.insert(hex.begin(), kDigits[value % 16]);
        text += hex;
    }
    return text;
}

// The text is put together from narrow literals, some with Japanese in them, and converted once at
// the end, so the compiler must store narrow literals as UTF-8.
std::u16string BuildText() {
    std::string text;
#if defined(__clang__)
    // Clang defines __GNUC__ as well, so it has to be tested first or it would be reported as g++.
    text = "clang " __clang_version__;
#elif defined(__GNUC__)
    text = "g++ " __VERSION__;
#else
    text = "C++";
#endif
#if defined(__MINGW64__)
    text += " (MinGW-w64)";
#endif
    text += sizeof(void*) == 8 ? ", 64 ビット" : ", 32 ビット";
#if defined(NDEBUG)
    text += ", リリース";
#else
    text += ", デバッグ";
#endif
    return common::FromUtf8(text);
}

// Tries a real write instead of reading permissions. A file that already has the probe's name is
// emptied and then removed.
bool FolderWritable(std::u16string_view folder) {
    const auto probe = common::PathFromText(common::JoinFolderAndName(folder, u"診断の書き込み確認.tmp"));
    bool made = false;
    {
        // The inner block closes the file before the removal, since Windows normally refuses to
        // delete a file that is still open.
        std::ofstream file(probe, std::ios::binary | std::ios::trunc);
        made = file.is_open() && static_cast<bool>(file << "probe");
    }
    // With an error code the removal does not throw, and a probe that cannot be removed leaves the
    // answer unchanged.
    std::error_code ignored;
    std::filesystem::remove(probe, ignored);
    return made;
}

ReportSection ProgramSection(const platform::Platform& facilities, std::u16string_view programName,
                             const common::BuildVersion& version) {
    ReportSection section{u"プログラム", {}};
    section.Add(u"プログラム", std::u16string(programName) + u" " + VersionText(version));
    section.Add(u"ビルド", BuildText());
    section.AddMeasured(u"OS", facilities.facts.OperatingSystem());
    const platform::ScreenInfo screen = facilities.shell.Screen();
    // An inch has 1440 twips, so 15 twips per pixel give 96 DPI and 100%, and 12 give 120 DPI and
    // 125%. The percentage multiplies before it divides to keep precision in whole numbers. A zero
    // or negative reading is reported as unknown, which also avoids dividing by zero.
    section.AddMeasured(u"画面の DPI", screen.twipsPerPixelX > 0 ? std::optional(common::ToText(1440 / screen.twipsPerPixelX) + u" (" +
                                                                          common::ToText(1440 * 100 / 96 / screen.twipsPerPixelX) + u"%)")
                                                         : std::nullopt);
    const std::u16string folder = facilities.environment.ProgramFolder();
    section.Add(u"プログラムのフォルダ", folder);
    section.Add(u"フォルダへの書き込み", std::u16string(FolderWritable(folder) ? u"できる" : u"できない (設定が保存されません)"));
    return section;
}

void AddLogbookLines(ReportSection& section, const platform::Platform& facilities, const peers::logbook::LogbookState& logbook) {
    const bool found = logbook.window != 0;
    section.Add(u"Turbo HAMLOG", Found(found));
    section.AddMeasured(u"HAMLOG のパス", logbook.executablePath.empty() ? std::nullopt : std::optional(logbook.executablePath));
    std::optional<std::u16string> version;
    // The path decides here, not the window: a state that holds a chosen location gets a version
    // line even when no logbook runs.
    if (!logbook.executablePath.empty()) {
        if (const auto file = facilities.windows.FileVersionOf(logbook.executablePath)) {
            // Shows the dotted version and then the joined number held in the state, such as
            // "4.9.0 (490)", because the level is derived from the latter.
            version = common::ToText(file->major) + u'.' + common::ToText(file->minor) + u'.' + common::ToText(file->build) + u" (" +
                      common::ToText(logbook.versionNumber) + u")";
        }
    }
    section.AddMeasured(u"HAMLOG のファイルバージョン", version);
    section.Add(u"HAMLOG のレベル", LevelText(logbook.level));
    if (facilities.facts.IsWindows()) {
        std::optional<std::u16string> integrity;
        if (found) {
            if (const auto relation = facilities.facts.IntegrityOf(logbook.window)) integrity = IntegrityText(*relation);
        }
        // Three outcomes: the relation when it was read, the unknown mark when the logbook runs
        // but the reading failed, and a fixed text when there is no window to ask about.
        section.AddMeasured(u"HAMLOG の整合性レベル", found ? integrity : std::optional<std::u16string>(u"(HAMLOG が見つからない)"));
    }
}

ReportSection PeersSection(const platform::Platform& facilities) {
    ReportSection section{u"連携するプログラム", {}};
    // A look of our own: the program's state of the logbook stays as it is.
    peers::logbook::LogbookState logbook = peers::logbook::StartLogbookState(facilities.windows);
    // This form of the search shows no message box, so making a report never offers to start the
    // logbook. The state began with an empty path, so without a running logbook the path and
    // version lines read as unknown.
    peers::logbook::FindLogbook(logbook, facilities.windows);
    AddLogbookLines(section, facilities, logbook);
    section.Add(u"Meron", Found(facilities.windows.FindWindowByTitle(kMeronTitle) != 0));
    section.Add(u"Tolpお知らせツール", Found(facilities.windows.FindWindowByTitle(kNotifierTitle) != 0));
    return section;
}

bool SaveReport(std::u16string_view folder, std::u16string_view fileName, std::u16string_view text) {
    // The byte-order mark goes in front of the converted text; line ends are not changed here, so
    // the text must already carry CR LF, as ReportText produces it.
    const std::string bytes = "\xEF\xBB\xBF" + common::ToUtf8(text);
    return common::WriteWholeFileAtomic(common::PathFromText(common::JoinFolderAndName(folder, fileName)), bytes);
}

}  // namespace diagnostics
