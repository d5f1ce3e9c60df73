#pragma once

// The addresses the site serves, below its base address. The list pages'
// addresses contain "HTML" and none of "INDEX", "LIST", "LASTONAIR", so the
// viewer takes them for cluster pages; the index page's does not pass.
namespace standin::paths {

inline constexpr const char* kTop = "/";
inline constexpr const char* kJapaneseList = "/cluster/ORVANE.HTML";
inline constexpr const char* kEnglishList = "/cluster/ORVANEENG.HTML";
inline constexpr const char* kIndex = "/cluster/INDEX.HTML";
inline constexpr const char* kNotice = "/notice.asp";
inline constexpr const char* kSearch = "/search.asp";
inline constexpr const char* kHelp = "/help/";
inline constexpr const char* kCoffeeBreak = "/help/CoffeeBreak.html";
// The posting host: the same service under "/orvane", so its address holds
// the site's host name and port.
inline constexpr const char* kPostingBase = "/orvane";
inline constexpr const char* kPosting = "/orvane/zelk.asp";
inline constexpr const char* kRelay = "/quillet/quillet.cgi";
inline constexpr const char* kBoard = "/board/bbs.cgi";
inline constexpr const char* kControl = "/control/";

}  // namespace standin::paths
