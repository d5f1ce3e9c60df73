#pragma once

// Loopback ports for HTTP failure tests: one that takes connections and
// never answers them, and one on which nothing listens.

#include <string>

namespace test_support {

class SilentServer {
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    // 0 when no port could be had.
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::u16string Url(std::u16string_view path) const;

private:
    long long socket_ = -1;
    int port_ = 0;
};

// A loopback port on which nothing listens (just freed).
int ClosedPort();

}  // namespace test_support
