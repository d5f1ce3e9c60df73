// The Linux system's facts for the diagnostics report: the proxy libcurl
// takes from the environment for an address, and the system's name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/text.h"
#include "platform/posix/system_facts.h"

namespace {

using platform::ProxyRoute;

// The environment of one case.
std::map<std::string, std::string> environment;
const char* Variable(const char* name) {
    const auto found = environment.find(name);
    return found == environment.end() ? nullptr : found->second.c_str();
}

TEST(PosixSystemFacts, TheProxyIsTheOneLibcurlTakesForTheAddress) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        const char16_t* url;
        const char16_t* proxy;  // empty: direct
    };
    const std::vector<Case> cases = {
        {"none", {}, u"http://spot.example/orvane", u""},
        {"http", {{"http_proxy", "http://proxy.example:3128"}}, u"http://spot.example/orvane", u"http://proxy.example:3128"},
        {"upper_case_http_is_not_read", {{"HTTP_PROXY", "http://proxy.example:3128"}}, u"http://spot.example/", u""},
        {"https", {{"HTTPS_PROXY", "http://secure.example:8443"}}, u"https://spot.example/", u"http://secure.example:8443"},
        {"https_does_not_take_http", {{"http_proxy", "http://proxy.example:3128"}}, u"https://spot.example/", u""},
        {"all", {{"ALL_PROXY", "socks5://socks.example:1080"}}, u"http://spot.example/", u"socks5://socks.example:1080"},
        {"user_and_password_left_out", {{"http_proxy", "http://me:secret@proxy.example:3128"}}, u"http://spot.example/",
         u"http://proxy.example:3128"},
        {"no_proxy_domain", {{"http_proxy", "http://p:1"}, {"no_proxy", "localhost, .example"}}, u"http://spot.example:8080/x", u""},
        {"no_proxy_host", {{"http_proxy", "http://p:1"}, {"NO_PROXY", "127.0.0.1"}}, u"http://127.0.0.1:8080/", u""},
        {"no_proxy_other", {{"http_proxy", "http://p:1"}, {"no_proxy", "other.example,xample"}}, u"http://spot.example/", u"http://p:1"},
        {"no_proxy_all", {{"http_proxy", "http://p:1"}, {"no_proxy", "*"}}, u"http://spot.example/", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        environment = c.variables;
        const ProxyRoute route = platform::posix::CurlProxyFor(c.url, &Variable);
        if (*c.proxy == u'\0') {
            EXPECT_EQ(route.kind, ProxyRoute::Kind::Direct);
        } else {
            EXPECT_EQ(route.kind, ProxyRoute::Kind::Named);
            EXPECT_EQ(route.address, c.proxy);
        }
    }
}

TEST(PosixSystemFacts, TheSystemIsNamedAndHasNoIntegrityLevels) {
    platform::posix::PosixSystemFacts facts;
    const auto system = facts.OperatingSystem();
    ASSERT_TRUE(system.has_value());
    EXPECT_NE(common::InStr(*system, u"Linux"), 0u) << common::ToUtf8(*system);
    EXPECT_FALSE(facts.IsWindows());
    EXPECT_EQ(facts.IntegrityOf(1), std::nullopt);
}

}  // namespace
