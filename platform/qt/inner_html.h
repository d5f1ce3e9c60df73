#pragma once

// The body's inner HTML in the form the features read. The page engine
// serialises tag names in lower case and every attribute value in quotes;
// the site writes (and the old browser control gave back) upper-case tags
// and unquoted simple values ("<A href=/help"), and the features match
// those exactly.

#include <string>
#include <string_view>

namespace platform::qt {

// Tag names upper-cased (ASCII letters) and attribute values unquoted where
// HTML needs no quotes; text, attribute names and comments stay as they are.
std::u16string LikeTheOldControl(std::u16string_view html);

}  // namespace platform::qt
