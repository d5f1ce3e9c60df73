#pragma once

// A TCP connection to a daemon that speaks a line protocol (the radio's rig
// daemon): connect with a time-out, send, and receive with a time-out. Each
// call blocks its caller for at most its time-out (the name lookup of a
// host name excepted), so callers run the exchange off the window's thread.
// The connector may be used from several threads; one stream from one
// thread at a time.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

// Why a connection or a read brought nothing.
enum class TcpFailure {
    NoConnection,  // no address for the host, nothing listens, refused, unreachable, or the connect time-out passed
    TimedOut,      // connected, but nothing arrived within the time-out
    Closed,        // the other side closed or reset the connection
};

class TcpStream {
public:
    // Closes the connection.
    virtual ~TcpStream() = default;
    // Sends all of `bytes`, waiting at most `timeout` for room to send; false
    // when the connection is gone or the time-out passed.
    virtual bool Send(std::string_view bytes, std::chrono::milliseconds timeout) = 0;
    // The bytes that arrive next (never empty), waiting at most `timeout`.
    virtual std::variant<std::string, TcpFailure> Receive(std::chrono::milliseconds timeout) = 0;
};

class TcpConnector {
public:
    virtual ~TcpConnector() = default;
    // A connection to `port` of `host` (a name or a numeric address), or why
    // there is none once `timeout` has passed.
    virtual std::variant<std::unique_ptr<TcpStream>, TcpFailure> Connect(std::u16string_view host, int port,
                                                                         std::chrono::milliseconds timeout) = 0;
};

}  // namespace platform
