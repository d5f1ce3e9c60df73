// CP932 backend over iconv. glibc's "CP932" is Microsoft's table; the few
// places where it differs from what Windows writes are evened out in cp932.cpp.

#include "common/cp932_backend.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace common::cp932_backend {
namespace {

// One descriptor per direction and thread, opened on first use; iconv is
// reset before each conversion, so no state leaks between calls.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts all of in; false on any invalid, unmappable or cut-off input.
    bool Run(const char* in, std::size_t inSize, std::vector<char>& out) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(inSize * 2 + 16);
        char* src = const_cast<char*>(in);
        std::size_t srcLeft = inSize;
        std::size_t used = 0;
        while (true) {
            char* dst = out.data() + used;
            std::size_t dstLeft = out.size() - used;
            std::size_t rc = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != static_cast<std::size_t>(-1)) {
                // A conversion glibc does not call an error but which is not
                // one-to-one counts as unmappable.
                if (rc != 0) return false;
                break;
            }
            if (errno != E2BIG) return false;
            out.resize(out.size() * 2);
        }
        out.resize(used);
        return true;
    }

private:
    iconv_t cd_;
};

}  // namespace

bool DecodeStrict(std::string_view bytes, std::u16string& out) {
    thread_local Converter toUtf16("UTF-16LE", "CP932");
    thread_local std::vector<char> buffer;
    if (!toUtf16.Run(bytes.data(), bytes.size(), buffer)) return false;
    out.resize(buffer.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(buffer[2 * i]) |
                                       (static_cast<unsigned char>(buffer[2 * i + 1]) << 8));
    }
    return true;
}

bool EncodeStrict(std::u16string_view text, std::string& out) {
    thread_local Converter toCp932("CP932", "UTF-16LE");
    thread_local std::vector<char> le;
    thread_local std::vector<char> buffer;
    le.resize(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        le[2 * i] = static_cast<char>(text[i] & 0xFF);
        le[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    if (!toCp932.Run(le.data(), le.size(), buffer)) return false;
    out.assign(buffer.begin(), buffer.end());
    return true;
}

}  // namespace common::cp932_backend
