#pragma once

// Requests of a test to the stand-in site (tools/standins/site) on loopback:
// its pages and its control requests, HTTP/1.1 on a socket of the test's own,
// read to the end before the test goes on. Linux only, as the stand-in is.

#include <optional>
#include <string>

namespace test_support {

struct SiteAnswer {
    int status = 0;
    std::string body;  // the page's bytes as sent (Shift_JIS for the list pages)
};

// One request to the site at `base` ("http://127.0.0.1:PORT"): GET without
// form fields, POST with them (UTF-8, already encoded). nullopt when nothing
// answered within ten seconds.
std::optional<SiteAnswer> SiteRequest(const std::string& base, const std::string& path,
                                      const std::optional<std::string>& formFields = std::nullopt);

// The page at `path`; nullopt unless the site answered 200.
std::optional<std::string> SitePage(const std::string& base, const std::string& path);

// A control request (POST /control/ACTION); its plain-text answer, nullopt
// unless the site answered 200.
std::optional<std::string> SiteControl(const std::string& base, const std::string& action, const std::string& fields = {});

// The percent-encoded form of a UTF-8 text, for form fields.
std::string FormEncode(const std::string& text);

}  // namespace test_support
