#include "sender/site_password.h"

#include "sender/settings_keys.h"

namespace sender {

std::u16string SitePassword::Read() {
    platform::StoredCredential stored = store_.ReadCredential(kPasswordEntry);
    if (stored.status == platform::CredentialStatus::Found) return std::move(stored.secret);
    std::u16string legacy = settings_.ReadSetting(keys::kMyInfo, keys::kOrvanew);
    if (legacy == keys::kMyInfo || legacy.empty()) return {};
    // The plain copy is blanked only once the store holds the password, so
    // an unreachable store loses nothing.
    if (stored.status == platform::CredentialStatus::NotStored && store_.WriteCredential(kPasswordEntry, legacy)) {
        settings_.WriteSetting(keys::kMyInfo, keys::kOrvanew, u"");
    }
    return legacy;
}

bool SitePassword::Save(std::u16string_view password) { return store_.WriteCredential(kPasswordEntry, password); }

}  // namespace sender
