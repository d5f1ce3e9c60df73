#pragma once

// Values in a URL query travel as percent-encoded CP932 bytes, so a value can
// hold "&", "=", blanks and Japanese text.

#include <optional>
#include <string>
#include <string_view>

namespace common {

// Every CP932 byte of the value that is not an unreserved ASCII character
// (A-Z a-z 0-9 - . _ ~) becomes %XX with upper-case hex digits; a blank is %20.
std::string PercentEncodeCp932(std::u16string_view value);

// The reverse, for the receiving side: %XX (either case) gives that byte and
// "+" gives a blank, as form queries write it (our encoder writes "+" as %2B).
// A "%" without two hex digits after it gives nullopt; bytes that are not
// CP932 decode as DecodeCp932 does.
std::optional<std::u16string> PercentDecodeCp932(std::string_view query);

}  // namespace common
