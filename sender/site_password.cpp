#include "sender/site_password.h"

namespace sender {

namespace {

constexpr std::u16string_view kMyInfo = u"MyInfo";
constexpr std::u16string_view kLegacyKey = u"Orvanew";

}  // namespace

std::u16string SitePassword::Read() {
    platform::StoredCredential stored = store_.ReadCredential(kPasswordEntry);
    if (stored.status == platform::CredentialStatus::Found) return std::move(stored.secret);
    std::u16string legacy = settings_.ReadSetting(kMyInfo, kLegacyKey);
    if (legacy == kMyInfo || legacy.empty()) return {};
    // The plain copy is blanked only once the store holds the password, so
    // an unreachable store loses nothing.
    if (stored.status == platform::CredentialStatus::NotStored && store_.WriteCredential(kPasswordEntry, legacy)) {
        settings_.WriteSetting(kMyInfo, kLegacyKey, u"");
    }
    return legacy;
}

void SitePassword::Save(std::u16string_view password) { store_.WriteCredential(kPasswordEntry, password); }

}  // namespace sender
