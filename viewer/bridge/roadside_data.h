#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/forms.h"
#include "viewer/feed/last_n_collaborators.h"

namespace viewer {

// What a lookup found: the location code that replaces a station's name, and
// the remark that identifies the station (item 1, ",", item 2).
struct RoadsideMatch {
    std::u16string code;
    std::u16string remark;
    bool operator==(const RoadsideMatch&) const = default;
};

// One record of a data file: five items, of which the lookup uses three.
using RoadsideRecord = std::array<std::u16string, 5>;

// Reading a data file's text record by record, after its header line. Items
// are separated by commas or line ends; an item in double quotes may hold
// commas and line ends ("" is one quote); blanks around an unquoted item are
// dropped; empty lines between records are skipped.
class RoadsideRecordReader {
public:
    enum class Step { Record, End, Broken };
    explicit RoadsideRecordReader(std::u16string_view text);
    // The next record; End after the last one; Broken for an unclosed quote
    // or a record cut short by the end of the file.
    Step Next(RoadsideRecord& record);

private:
    bool ReadItem(std::u16string& item);
    std::u16string_view text_;
    std::size_t pos_ = 0;
};

// The ".MCSV" data file, Shift_JIS, chosen by the user. A path whose upper
// case lacks ".MCSV" is no data file.
bool IsRoadsideFilePath(std::u16string_view path);

// Turns a roadside station's name (a full-width text in the code column)
// into its location code and remark. The file is read for each lookup, so an
// edited file counts at once; the program's pending events run between
// records, so a long file never freezes the windows. The page refresh step
// asks it for the watch batch's codes.
class RoadsideData final : public RoadsideLookup {
public:
    explicit RoadsideData(platform::Shell& shell) : shell_(&shell) {}

    const std::u16string& DataFile() const { return dataFile_; }
    // Empty for a path that is no data file.
    void SetDataFile(std::u16string path);
    // A data file is set and can be opened.
    bool DataFileExists() const override;

    // The first record whose item 1 contains `name`, both compared with
    // ASCII letters in upper case and without blanks (as the grid and the
    // transfer hand the name over), the name in the characters the file's
    // code page reads; both results empty when none does, for an empty
    // name, or on any error.
    RoadsideMatch Lookup(std::u16string_view name) const;
    // The watch batch's lookup: the location code only (empty when none).
    std::u16string LocationCodeOf(const std::u16string& name) override { return Lookup(name).code; }

private:
    platform::Shell* shell_;
    std::u16string dataFile_;
};

}  // namespace viewer
