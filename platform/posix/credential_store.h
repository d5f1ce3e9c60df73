#pragma once

// The site posting password in the desktop's Secret Service (the user's
// keyring), through libsecret: one item per entry name in the default
// collection.

#include "platform/credential_store.h"

namespace platform::posix {

class SecretServiceStore : public CredentialStore {
public:
    StoredCredential ReadCredential(std::u16string_view entry) override;
    bool WriteCredential(std::u16string_view entry, std::u16string_view secret) override;
};

}  // namespace platform::posix
