#pragma once

// The site posting password in Windows Credential Manager: one generic
// credential per entry name, kept for this user on this machine.

#include "platform/credential_store.h"

namespace platform::win32 {

class CredentialManagerStore : public CredentialStore {
public:
    StoredCredential ReadCredential(std::u16string_view entry) override;
    bool WriteCredential(std::u16string_view entry, std::u16string_view secret) override;
};

}  // namespace platform::win32
