// The test programs that start our programs on a session bus: each runs with
// a home and runtime folder of its own, made before its private bus starts,
// so whatever the bus starts for the programs (the keyring a password read
// wakes) keeps to them, never to the user's own. Ends without static
// destructors as every Qt test program does (see qt_test_main.cpp).
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "session_bus.h"

int main(int argc, char** argv) {
    if (std::getenv("QUILLET_TEST_HOME") == nullptr) {
        char home[] = "/tmp/quillet-test-home-XXXXXX";
        if (mkdtemp(home) != nullptr) {
            setenv("QUILLET_TEST_HOME", home, 1);
            setenv("HOME", home, 1);
            const std::string runtime = std::string(home) + "/run";
            mkdir(runtime.c_str(), 0700);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        }
    }
    bus_test::RunInPrivateSessionBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (const char* home = std::getenv("QUILLET_TEST_HOME")) std::filesystem::remove_all(home, ignored);
    std::fflush(stdout);
    std::_Exit(result);
}
