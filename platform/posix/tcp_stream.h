#pragma once

// TCP on Linux: POSIX sockets, connected without blocking and waited for
// with poll(), so every call keeps to its time-out.

#include "platform/tcp_stream.h"

namespace platform::posix {

class PosixTcpConnector : public TcpConnector {
public:
    std::variant<std::unique_ptr<TcpStream>, TcpFailure> Connect(std::u16string_view host, int port,
                                                                 std::chrono::milliseconds timeout) override;
};

}  // namespace platform::posix
