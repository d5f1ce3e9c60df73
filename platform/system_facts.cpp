#include "platform/system_facts.h"

namespace platform {

namespace {

class NothingKnown final : public SystemFacts {
public:
    std::optional<std::u16string> OperatingSystem() override { return std::nullopt; }
    bool IsWindows() override { return false; }
    std::optional<IntegrityRelation> IntegrityOf(WindowHandle) override { return std::nullopt; }
    std::optional<ProxyRoute> ProxyFor(std::u16string_view) override { return std::nullopt; }
};

}  // namespace

SystemFacts& UnknownSystemFacts() {
    // Stateless, so one shared instance serves every bundle.
    static NothingKnown facts;
    return facts;
}

std::u16string WithoutUserInfo(std::u16string_view address) {
    const std::size_t scheme = address.find(u"://");
    const std::size_t hostStart = scheme == std::u16string_view::npos ? 0 : scheme + 3;
    std::size_t hostEnd = address.find_first_of(u"/?#", hostStart);
    if (hostEnd == std::u16string_view::npos) hostEnd = address.size();
    const std::size_t at = address.substr(hostStart, hostEnd - hostStart).rfind(u'@');
    if (at == std::u16string_view::npos) return std::u16string(address);
    return std::u16string(address.substr(0, hostStart)) + std::u16string(address.substr(hostStart + at + 1));
}

}  // namespace platform
