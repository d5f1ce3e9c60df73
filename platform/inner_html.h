#pragma once

// The body's inner HTML in the form the features read. Newer page engines
// (and the system's browser control in document mode 9 and above) serialise
// tag names in lower case and every attribute value in quotes; the site
// writes (and the control in its default mode gives back) upper-case tags
// and unquoted simple values ("<A href=/help"), and the features match
// those exactly. Every shell passes a newer engine's text through here.

#include <string>
#include <string_view>

namespace platform {

// The HTML as the control in its default document mode serialises it: tag
// names upper-cased (ASCII letters) and attribute values unquoted where HTML
// needs no quotes; text, attribute names and comments stay as they are.
std::u16string DefaultModeSerialisation(std::u16string_view html);

}  // namespace platform
