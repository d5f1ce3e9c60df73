#pragma once

// The body's inner HTML in the form the features read: the page engine
// writes tag names in lower case, the site (and the old browser control)
// in upper case, and the record markers are matched exactly.

#include <string>
#include <string_view>

namespace platform::qt {

// Tag names upper-cased (ASCII letters); text, attribute names and values,
// and comments are kept as they are.
std::u16string WithUpperCaseTagNames(std::u16string_view html);

}  // namespace platform::qt
