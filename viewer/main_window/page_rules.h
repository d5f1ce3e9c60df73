#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/deployment.h"

namespace viewer {

using common::BuildVersion;

// A cluster list page: the address, in upper case, holds "HTML" and none of
// "INDEX", "LIST" and "LASTONAIR".
bool IsClusterPage(std::u16string_view address);

// The English list page: the address, in upper case, holds "ENG.HTML".
bool IsEnglishPage(std::u16string_view address);

// A navigation inside the site: the target, in upper case, holds the site
// address in upper case.
bool IsInsideSite(std::u16string_view target, std::u16string_view siteUrl);

// Addresses that are never stored as the start page (the error page and
// script pages): they hold "NAVCAN" or ".ASP" in upper case.
bool IsStorableStartAddress(std::u16string_view address);

// What the command line offers the watch.
enum class CommandLineMode { None = 0, ListMode = 1, HitLog = 2 };

// "-L" anywhere gives list mode; otherwise "-M" anywhere gives list mode with
// the hit log; compared in upper case.
CommandLineMode ReadCommandLineMode(std::u16string_view commandLine);

// "MERON" anywhere in the command line, in upper case: the award-progress
// link is offered.
bool OffersMeronLink(std::u16string_view commandLine);

// "Zelk (ver 1.00) title"; a revision other than 0 follows the minor version
// in upper-case hexadecimal.
std::u16string WindowCaption(const BuildVersion& version, std::u16string_view pageTitle);

// "Zelk Ver 1.00", with the revision as in the caption.
std::u16string VersionBoxText(const BuildVersion& version);

}  // namespace viewer
