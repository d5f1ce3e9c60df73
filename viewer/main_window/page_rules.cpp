/*
 * Answers questions about an address or the command line by substring tests on upper-cased text,
 * and builds the version texts. No function here keeps state, so the answer depends on the
 * arguments alone. A match counts wherever it stands in the text, because InStr's result is only
 * compared with 0.
 */
#include "viewer/main_window/page_rules.h"

#include "common/text.h"

namespace viewer {

using common::InStr;
using common::UCase;

bool IsClusterPage(std::u16string_view address) {
    const std::u16string upper = UCase(address);
    // The excluded words count in the whole address, so a folder named "lists" rules a page out
    // too.
    return InStr(upper, u"HTML") > 0 && InStr(upper, u"INDEX") == 0 && InStr(upper, u"LIST") == 0 &&
           InStr(upper, u"LASTONAIR") == 0;
}

bool IsEnglishPage(std::u16string_view address) { return InStr(UCase(address), u"ENG.HTML") > 0; }

bool IsInsideSite(std::u16string_view target, std::u16string_view siteUrl) {
    // An empty site address would match every page: no address is inside it.
    if (siteUrl.empty()) return false;
    return InStr(UCase(target), UCase(siteUrl)) > 0;
}

bool IsStorableStartAddress(std::u16string_view address) {
    const std::u16string upper = UCase(address);
    return InStr(upper, u"NAVCAN") == 0 && InStr(upper, u".ASP") == 0;
}

CommandLineMode ReadCommandLineMode(std::u16string_view commandLine) {
    const std::u16string upper = UCase(commandLine);
    // Tested first, so a command line holding both switches gives ListMode.
    if (InStr(upper, u"-L") > 0) return CommandLineMode::ListMode;
    if (InStr(upper, u"-M") > 0) return CommandLineMode::HitLog;
    return CommandLineMode::None;
}

bool OffersMeronLink(std::u16string_view commandLine) { return InStr(UCase(commandLine), u"MERON") > 0; }

namespace {

std::u16string VersionNumberText(const BuildVersion& version) {
    // Version 1, minor 5, revision 26 gives "1.051A": the minor number is padded to two digits and
    // the hexadecimal revision follows without a separator.
    std::u16string text = common::ToText(version.major) + u"." + common::FormatNumber(version.minor, u"#00");
    if (version.revision != 0) text += common::Hex(static_cast<unsigned long long>(version.revision));
    return text;
}

}  // namespace

std::u16string WindowCaption(const BuildVersion& version, std::u16string_view pageTitle) {
    return u"Zelk (ver " + VersionNumberText(version) + u") " + std::u16string(pageTitle);
}

std::u16string VersionBoxText(const BuildVersion& version) { return u"Zelk Ver " + VersionNumberText(version); }

}  // namespace viewer
