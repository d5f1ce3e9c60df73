#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/standins/site/reference_data.h"
#include "tools/standins/site/site_clock.h"
#include "tools/standins/site/site_state.h"

namespace standin {

// The values of a query whose keys must come exactly in this order, each
// value percent-decoded from CP932. A key written without "=" has an empty
// value. Nothing when a key is missing, extra, out of order, or a value does
// not decode.
std::optional<std::vector<std::u16string>> ReadOrderedQuery(std::string_view query,
                                                            const std::vector<std::u16string_view>& keys);

// The keys of a post or delete request to zelk.asp, in their order.
const std::vector<std::u16string_view>& PostingKeys();

// The password a request must carry, when the site has one. Compared without
// an early exit, so the answer time tells nothing of it.
bool PasswordMatches(std::u16string_view given, const std::optional<std::u16string>& expected);

// The answer page of zelk.asp to the raw query of the request: on "SUBMIT"
// the spot joins the list and the answer holds "投稿を書き込みました"; on
// "DELETE" the poster's newest spot leaves it and the answer holds
// "RECORD DELETED". A request the site cannot read is answered with its input
// form ("<BR>" message "<INPUT …"); a refused one with "<ERROR>…</ERROR>".
std::u16string AnswerPosting(std::string_view query, SiteState& state, const ReferenceData& data,
                             const std::optional<std::u16string>& password, SiteTime now);

// The relay service's own account: its form page shows the call and, for
// it, the password.
struct RelayAccount {
  std::u16string call;
  std::optional<std::u16string> password;
};

// The relay form page: the own call, and the password input written
// NAME="password" VALUE="…" SIZE=… as the sender reads it.
std::u16string RenderRelayForm(const RelayAccount& account);

// The answer to a relay report (call, freq1, freq3, rmks, from, password,
// submit): "YOUR REPORT HAS BEEN SENT" and the spot on the list, or a page
// saying why not.
std::u16string AnswerRelayReport(std::string_view query, SiteState& state, const RelayAccount& account,
                                 SiteTime now);

// The fields of a request body as a web server's form reader gives them to
// the board's script: only a body of the content type
// "application/x-www-form-urlencoded" (any case, parameters allowed) is a
// form; it is split at "&" and each name and value at its first "=", "+"
// becomes a blank, "%XX" the byte it names (a "%" without two hex digits
// stays), and the bytes are read as CP932. The first field of a name wins.
// Anything else has no fields.
std::map<std::string, std::u16string, std::less<>> ReadFormBody(std::string_view contentType, std::string_view body);

// A message-board post, read as a form: "n" (name) and "m" (message) post,
// "u" = "ok" takes the newest message back. Returns the answer page.
std::u16string AnswerBoardPost(std::string_view contentType, std::string_view body, SiteState& state, SiteTime now);

}  // namespace standin
