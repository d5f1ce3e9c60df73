// The Qt test programs end without running static destructors: the page
// engine's threads are still alive at exit and crash when the library's
// globals go away under them (seen as a segfault after all tests passed).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
