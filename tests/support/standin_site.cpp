/*
 * Sends plain HTTP requests to a server on the loopback address and hands back status and body.
 * SiteRequest() does the socket work, one connection per request; SitePage() and SiteControl()
 * build on it and pass on the body only for status 200. FormEncode() prepares text for the form
 * fields that a POST carries.
 */
#include "tests/support/standin_site.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace test_support {

std::optional<SiteAnswer> SiteRequest(const std::string& base, const std::string& path,
                                      const std::optional<std::string>& formFields) {
    // "Connection: close" matters, as the end of the answer is recognised by the server closing
    // the connection.
    std::string request = (formFields ? "POST " : "GET ") + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    if (formFields) {
        request += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(formFields->size()) +
                   "\r\n\r\n" + *formFields;
    } else {
        request += "\r\n";
    }
    const int port = std::atoi(base.c_str() + base.rfind(':') + 1);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::nullopt;
    // Each single send or receive may block for 10 seconds, so a silent server cannot hang the
    // test.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) answer.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    const std::size_t body = answer.find("\r\n\r\n");
    if (answer.rfind("HTTP/1.", 0) != 0 || body == std::string::npos) return std::nullopt;
    // The status follows the first space, so "HTTP/1.1 404 Not Found" gives 404; the body begins
    // after the four characters of the blank line.
    return SiteAnswer{std::atoi(answer.c_str() + answer.find(' ') + 1), answer.substr(body + 4)};
}

std::optional<std::string> SitePage(const std::string& base, const std::string& path) {
    std::optional<SiteAnswer> answer = SiteRequest(base, path);
    if (!answer || answer->status != 200) return std::nullopt;
    return std::move(answer->body);
}

std::optional<std::string> SiteControl(const std::string& base, const std::string& action, const std::string& fields) {
    // Passing `fields` makes this a POST even when the text is empty.
    std::optional<SiteAnswer> answer = SiteRequest(base, "/control/" + action, fields);
    if (!answer || answer->status != 200) return std::nullopt;
    return std::move(answer->body);
}

std::string FormEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Bytes are taken as unsigned, as isalnum and the table index need. A space becomes %20, and
    // the byte 0xC3 becomes %C3. "=" and "&" are encoded too, so encode names and values before
    // joining them.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace test_support
