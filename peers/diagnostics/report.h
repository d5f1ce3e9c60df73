#pragma once

// The diagnostics report both programs give when the transfer or a post
// fails and the user needs one thing to copy into an e-mail: plain text in
// sections of lines, each line a fact the program measured when the report
// was made, "不明" where it could not know. Nothing in it is a secret: no
// password or any part of one, no user name of an address.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/deployment.h"
#include "peers/logbook/logbook_access.h"
#include "platform/platform.h"

namespace diagnostics {

inline constexpr std::u16string_view kUnknown = u"不明";

// The windows the report looks for, by the titles the viewer finds them by
// (the viewer checks at compile time that its own are the same).
inline constexpr std::u16string_view kMeronTitle = u"AJA/JCC/JCG 進捗状況";
inline constexpr std::u16string_view kNotifierTitle = u"Tolpお知らせツール";

struct ReportLine {
    std::u16string name;
    std::u16string value;
};

struct ReportSection {
    std::u16string title;
    std::vector<ReportLine> lines;
    void Add(std::u16string name, std::u16string value) { lines.push_back({std::move(name), std::move(value)}); }
    // The value, or "不明" when nothing could be measured.
    void AddMeasured(std::u16string name, const std::optional<std::u16string>& value) {
        Add(std::move(name), value ? *value : std::u16string(kUnknown));
    }
};

struct Report {
    std::u16string title;  // "Zelk 診断情報"
    std::vector<ReportSection> sections;
};

// The report as plain text: the title and the moment it was made, then each
// section's title in brackets and its lines as "name: value", CR LF ended.
std::u16string ReportText(const Report& report, const platform::WallTime& madeAt);

// An address fit to show: without a user name and password, and with the
// value of every query item whose name holds "pass" (any case) left out.
std::u16string SafeAddress(std::u16string_view address);

// "1.00" as the windows show the version (a revision in hexadecimal after it).
std::u16string VersionText(const common::BuildVersion& version);

// The compiler, the word size and the kind of build this program was made with.
std::u16string BuildText();

// Whether a file can be made in the folder now (one is made and removed).
bool FolderWritable(std::u16string_view folder);

// The program: its version and build, the system, the screen's DPI, its
// folder and whether the folder can be written.
ReportSection ProgramSection(const platform::Platform& facilities, std::u16string_view programName,
                             const common::BuildVersion& version);

// The programs ours talk to: the logbook (found, path, file version, level
// and, on Windows, its integrity level against ours), Meron and the
// notification tool (their windows found or not).
ReportSection PeersSection(const platform::Platform& facilities);

// The same for a logbook state already looked up (the caller's own copy).
void AddLogbookLines(ReportSection& section, const platform::Platform& facilities, const peers::logbook::LogbookState& logbook);

// The report saved beside the program, in UTF-8 with its byte-order mark and
// CR LF line ends, so any editor shows every character of a path. False
// when it could not be saved.
bool SaveReport(std::u16string_view folder, std::u16string_view fileName, std::u16string_view text);

}  // namespace diagnostics
