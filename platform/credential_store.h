#pragma once

// The user's protected credential store, where the site posting password
// lives: Windows Credential Manager, the desktop's Secret Service on Linux,
// memory in tests. Secrets never pass through a file of ours.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a read found: a secret, no entry under the name, or no store that
// answered (locked, missing, or no session), so the caller keeps what it has.
enum class CredentialStatus { Found, NotStored, Unreachable };

struct StoredCredential {
    CredentialStatus status = CredentialStatus::Unreachable;
    std::u16string secret;  // Found only
};

class CredentialStore {
public:
    virtual ~CredentialStore() = default;
    // The secret stored under `entry` (one generic entry per program).
    virtual StoredCredential ReadCredential(std::u16string_view entry) = 0;
    // Stores the secret (an empty one too) under `entry`, replacing what was
    // there; false when no store took it.
    virtual bool WriteCredential(std::u16string_view entry, std::u16string_view secret) = 0;
};

}  // namespace platform
