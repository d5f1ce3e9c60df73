#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// The INI files our users already have were written and read by the Windows
// profile functions in code page 932. These two functions read and edit the
// file's bytes the same way, on every platform:
// - section and key names match without regard to ASCII letter case;
// - blanks around names and values do not count;
// - a value wholly enclosed in matching double or single quotes loses them;
// - lines without "=" and lines before the first section are ignored;
// - of duplicate sections or keys, the first one wins;
// - lines end in CR LF, LF or a lone CR;
// - a file that starts with the UTF-8 byte-order mark is in UTF-8 (an
//   editor's "UTF-8 with BOM"): the mark is no part of the first line, and
//   names and values are read and written in UTF-8; a text in it that is no
//   valid UTF-8 is read in CP932.

// The value stored under the key in the section, or nothing when the section
// or the key is absent. An empty value is a value, not an absent key.
std::optional<std::u16string> FindIniValue(std::string_view file, std::u16string_view section,
                                           std::u16string_view key);

// A file's bytes, split into lines at the first lookup and then kept for any
// number of lookups: Find gives exactly what FindIniValue gives on the same
// bytes, without going over the whole file again for every key.
class IniFile {
public:
    explicit IniFile(std::string bytes);
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    std::optional<std::u16string> Find(std::u16string_view section, std::u16string_view key) const;
    const std::string& Bytes() const;

private:
    struct Lines;
    struct Data;
    std::unique_ptr<Data> data_;
};

// The file with the value stored under the key in the section. Everything
// else stays byte for byte. An existing key keeps its place and spelling and
// gets the new value; a missing key goes after the last non-blank line of its
// section (blank lines that separate it from the next section stay where they
// are); a missing section goes at the end of the file. A replaced line keeps
// its own line end; new lines end in CR LF, as the profile functions write
// them; a byte-order mark stays in front. The value ends at its first NUL or
// line break, since one INI line cannot hold more; a value the reader would
// otherwise change (blanks at its ends, enclosing quotes) is written in
// double quotes, so it reads back as written.
std::string SetIniValue(std::string_view file, std::u16string_view section, std::u16string_view key,
                        std::u16string_view value);

}  // namespace common
