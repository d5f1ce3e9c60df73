#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tools/standins/site/site_state.h"

namespace standin {

enum class ListLanguage { Japanese, English };

// "<", ">", "&" and '"' as entities.
std::u16string EscapeHtml(std::u16string_view text);

// The machine-readable copy of one spot: <LINESTART><!--serial--></LINESTART>
// <DATE>…<CALLSIGNFROM>…</CALLSIGNFROM><LINEEND>, remarks with entities.
std::u16string RenderSpotRecord(const Spot& spot, ListLanguage language);
// The administrator's message as a record carrying <ANNAUNCE>.
std::u16string RenderAnnouncementRecord(const Announcement& announcement);

// A list page: the message first, then up to `rows` spots, newest first. The
// records sit together in one hidden block before the visible table: inside a
// table an HTML parser moves unknown tags out of it, while in a block it keeps
// them, so the browser's inner HTML has every record in page order. The page
// reloads itself every `refreshSeconds` (0: never).
std::u16string RenderListPage(const SiteState& state, ListLanguage language, int refreshSeconds,
                              std::size_t rows);

std::u16string RenderTopPage();
std::u16string RenderIndexPage();
std::u16string RenderNoticePage(const SiteState& state);
// Spots whose call contains `call` (ASCII letters in any case); all when empty.
std::u16string RenderSearchPage(const SiteState& state, std::u16string_view call);
std::u16string RenderHelpPage();
std::u16string RenderCoffeeBreakPage();
std::u16string RenderBoardPage(const SiteState& state);
std::u16string RenderNotFoundPage();
// What the list pages answer while the site is out of service (control
// "outage"): a page of the server's own, no records in it.
std::u16string RenderOutagePage(int status);

// A whole small page around a body.
std::u16string RenderPage(std::u16string_view title, std::u16string_view body, int refreshSeconds = 0);

}  // namespace standin
