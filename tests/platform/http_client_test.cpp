// The address rule both real HTTP clients apply, and the scripted client's
// table: the longest matching prefix answers, the rest get NoAnswer, and a
// fetch inside a fetch fails at once.

#include <gtest/gtest.h>

#include "platform/headless/http_client.h"
#include "platform/http_client.h"

namespace {

using platform::HttpFailure;

TEST(HttpAddress, OnlyHttpAndHttpsWithAHostAreTaken) {
    const struct {
        std::u16string_view url;
        bool http, https;
    } cases[] = {
        {u"http://127.0.0.1:8080/orvane", true, false}, {u"HTTPS://spot.test/orvane", true, true},
        {u"https://h", true, true},                     {u"http://", false, false},
        {u"http:///path", false, false},                {u"ftp://h/", false, false},
        {u"spot.test/orvane", false, false},            {u"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsHttpAddress(c.url), c.http) << std::string(c.url.begin(), c.url.end());
        EXPECT_EQ(platform::IsHttpsAddress(c.url), c.https) << std::string(c.url.begin(), c.url.end());
    }
}

TEST(ScriptedHttpClient, AnswersByTheLongestPrefixAndRecordsEveryRequest) {
    platform::headless::ScriptedHttpClient http;
    http.SetPage(u"http://h/", u"top");
    http.SetAnswer(u"http://h/orvane/zelk.asp", HttpFailure::TimedOut);
    EXPECT_EQ(platform::AnswerOf(http.Fetch(u"http://h/index"))->body, "top");
    EXPECT_EQ(std::get<HttpFailure>(http.Fetch(u"http://h/orvane/zelk.asp?Menu=SUBMIT")), HttpFailure::TimedOut);
    EXPECT_EQ(std::get<HttpFailure>(http.Fetch(u"http://other/")), HttpFailure::NoAnswer);
    EXPECT_TRUE(http.Post(u"http://h/board", "u=ok", platform::kFormContentType));

    std::vector<HttpFailure> inner;
    http.onWait = [&] { inner.push_back(std::get<HttpFailure>(http.Fetch(u"http://h/"))); };
    EXPECT_TRUE(platform::AnswerOf(http.Fetch(u"http://h/")));
    EXPECT_EQ(inner, std::vector<HttpFailure>{HttpFailure::NoAnswer});

    using Request = platform::headless::ScriptedHttpClient::Request;
    const std::vector<Request> expected = {{false, u"http://h/index", {}, {}},
                                           {false, u"http://h/orvane/zelk.asp?Menu=SUBMIT", {}, {}},
                                           {false, u"http://other/", {}, {}},
                                           {true, u"http://h/board", "u=ok", "application/x-www-form-urlencoded"},
                                           {false, u"http://h/", {}, {}}};
    EXPECT_EQ(http.Requests(), expected);
}

}  // namespace
