#pragma once

// TCP on Windows: Winsock, connected without blocking and waited for with
// select(), so every call keeps to its time-out.

#include "platform/tcp_stream.h"

namespace platform::win32 {

class WinsockTcpConnector : public TcpConnector {
public:
    // Winsock is started for as long as the connector lives.
    WinsockTcpConnector();
    ~WinsockTcpConnector() override;
    WinsockTcpConnector(const WinsockTcpConnector&) = delete;
    WinsockTcpConnector& operator=(const WinsockTcpConnector&) = delete;

    std::variant<std::unique_ptr<TcpStream>, TcpFailure> Connect(std::u16string_view host, int port,
                                                                 std::chrono::milliseconds timeout) override;

private:
    bool started_ = false;
};

}  // namespace platform::win32
