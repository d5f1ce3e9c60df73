#include "viewer/bridge/roadside_data.h"

#include <optional>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/settings_store.h"
#include "common/text.h"

namespace viewer {

namespace {

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// A station's name as the lookup compares it. The grid shows the page
// upper-cased ("うり坊の郷KATAMATA") and the transfer takes every blank out
// of the code cell ("縄文ロマン南かやべ"), while the file keeps the names as
// written: both sides go through the same two steps.
std::u16string ComparableName(std::u16string_view name) { return common::UCase(common::WithoutBlanks(name)); }

// The file is read through the code page, which gives the one form Windows
// reads for each JIS character Unicode holds twice (the wave dash 〜 reads
// as ～); a page engine may give the other. The name from the page is
// brought into the file's forms.
std::u16string InTheFilesForms(std::u16string_view name) { return common::DecodeCp932(common::EncodeCp932(name)); }

}  // namespace

// Stops on the header's line end, which the first call of Next skips along with any empty lines.
RoadsideRecordReader::RoadsideRecordReader(std::u16string_view text) : text_(text) {
    // The header line.
    while (pos_ < text_.size() && !IsLineEnd(text_[pos_])) ++pos_;
}

// Returns false only for an unclosed quote. In a quoted item a doubled quote yields one: "A ""B"",
// C" is read as A "B", C.
bool RoadsideRecordReader::ReadItem(std::u16string& item) {
    item.clear();
    while (pos_ < text_.size() && text_[pos_] == u' ') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == u'"') {
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) return false;  // the quote is never closed
            const char16_t c = text_[pos_++];
            if (c != u'"') {
                item += c;
            } else if (pos_ < text_.size() && text_[pos_] == u'"') {
                item += u'"';
                ++pos_;
            } else {
                break;
            }
        }
        // Whatever follows the closing quote up to the separator is dropped.
        while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
    } else {
        const std::size_t start = pos_;
        while (pos_ < text_.size() && text_[pos_] != u',' && !IsLineEnd(text_[pos_])) ++pos_;
        item = common::Trim(text_.substr(start, pos_ - start));
    }
    // The separator: a comma, or one line end (CR LF counts as one).
    if (pos_ < text_.size()) {
        // Steps over the CR here so that the increment below takes the LF. A line end inside a
        // record separates items just as a comma does.
        if (text_[pos_] == u'\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == u'\n') ++pos_;
        ++pos_;
    }
    return true;
}

RoadsideRecordReader::Step RoadsideRecordReader::Next(RoadsideRecord& record) {
    while (pos_ < text_.size() && IsLineEnd(text_[pos_])) ++pos_;
    if (pos_ >= text_.size()) return Step::End;
    for (std::size_t i = 0; i < record.size(); ++i) {
        // At the end of the text a trailing comma still announces one empty item: "a,b,c,d," is a
        // full record, while "a,b,c,d" is Broken.
        if (i > 0 && pos_ >= text_.size() && !(pos_ > 0 && text_[pos_ - 1] == u',')) return Step::Broken;
        if (!ReadItem(record[i])) return Step::Broken;
    }
    return Step::Record;
}

bool IsRoadsideFilePath(std::u16string_view path) { return common::InStr(common::UCase(path), u".MCSV") != 0; }

void RoadsideData::SetDataFile(std::u16string path) {
    if (!IsRoadsideFilePath(path)) path.clear();
    dataFile_ = std::move(path);
}

bool RoadsideData::DataFileExists() const {
    return !dataFile_.empty() && common::SettingsStore::FileExists(dataFile_);
}

RoadsideMatch RoadsideData::Lookup(std::u16string_view name) const {
    const std::u16string wanted = ComparableName(InTheFilesForms(name));
    if (wanted.empty() || dataFile_.empty()) return {};
    const std::optional<std::string> bytes = common::ReadWholeFile(common::PathFromText(dataFile_));
    if (!bytes) return {};
    const std::u16string text = common::DecodeCp932(*bytes);
    RoadsideRecordReader reader(text);
    RoadsideRecord record;
    for (;;) {
        shell_->DoEvents();
        if (reader.Next(record) != RoadsideRecordReader::Step::Record) return {};
        if (common::InStr(ComparableName(record[0]), wanted) != 0) return RoadsideMatch{record[2], record[0] + u"," + record[1]};
    }
}

}  // namespace viewer
