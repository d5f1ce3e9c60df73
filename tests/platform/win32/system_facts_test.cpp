// The Windows system's facts for the diagnostics report: the version as the
// kernel (and Wine) give it, the integrity level of a window's process
// against ours, and WinHTTP's bypass list.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "common/text.h"
#include "platform/win32/system_facts.h"

namespace {

using platform::win32::BypassesProxy;

// Each row gives a host, a bypass list and whether the host should be reached without the proxy.
// The rows cover case-insensitive names, the * wildcard at either end, a match on the second entry
// of a list, and <local>, which takes a name without dots such as intranet but not spot.example.
TEST(Win32SystemFacts, TheBypassListSendsMatchingHostsDirect) {
    struct Case {
        const char16_t* host;
        const char16_t* list;
        bool direct;
    };
    for (const Case& c : std::vector<Case>{{u"spot.example", u"spot.example", true},
                                           {u"SPOT.example", u"spot.EXAMPLE", true},
                                           {u"spot.example", u"*.example", true},
                                           {u"spot.example", u"other.example;*.example", true},
                                           {u"spot.example", u"other.example *.test", false},
                                           {u"intranet", u"<local>", true},
                                           {u"spot.example", u"<local>", false},
                                           {u"127.0.0.1", u"127.*", true},
                                           {u"spot.example", u"", false}}) {
        // The loop goes on after a failure, so the host and list are printed to tell which row it
        // was.
        EXPECT_EQ(BypassesProxy(c.host, c.list), c.direct) << common::ToUtf8(c.host) << " / " << common::ToUtf8(c.list);
    }
}

TEST(Win32SystemFacts, TheSystemIsNamedAndOurOwnWindowIsAtOurOwnLevel) {
    platform::win32::Win32SystemFacts facts;
    const auto system = facts.OperatingSystem();
    ASSERT_TRUE(system.has_value());
    // The text differs between machines, so it is printed for the log and only checked for the
    // word Windows.
    std::printf("system: %s\n", common::ToUtf8(*system).c_str());
    EXPECT_NE(common::InStr(*system, u"Windows"), 0u);
    EXPECT_TRUE(facts.IsWindows());
    // STATIC is a class Windows predefines, so nothing has to be registered. The window belongs to
    // this process, which is why its level must compare as Same.
    HWND window = CreateWindowExW(0, L"STATIC", L"ours", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(facts.IntegrityOf(reinterpret_cast<platform::WindowHandle>(window)), platform::IntegrityRelation::Same);
    DestroyWindow(window);
    EXPECT_EQ(facts.IntegrityOf(reinterpret_cast<platform::WindowHandle>(window)), std::nullopt);  // no window any more
    // Wine's prefix has no proxy set: straight out.
    const auto route = facts.ProxyFor(u"http://spot.example/orvane/zelk.asp");
    // Stops the test before the optional is dereferenced below. The kind and address are printed,
    // not compared.
    ASSERT_TRUE(route.has_value());
    std::printf("proxy kind %d %s\n", static_cast<int>(route->kind), common::ToUtf8(route->address).c_str());
}

}  // namespace
