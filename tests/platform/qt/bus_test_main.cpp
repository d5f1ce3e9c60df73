// The test programs whose peers meet on a session bus: each runs inside a
// private bus of its own (parallel tests never see each other's windows),
// and ends without static destructors as every Qt test program does (see
// qt_test_main.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "session_bus.h"

int main(int argc, char** argv) {
    bus_test::RunInPrivateSessionBus(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::_Exit(result);
}
