#pragma once

// The credential store in memory: a test stores entries, makes the store
// unreachable, and reads what the program wrote.

#include <map>
#include <string>

#include "platform/credential_store.h"

namespace platform::headless {

class MemoryCredentialStore : public CredentialStore {
public:
    std::map<std::u16string, std::u16string, std::less<>> entries;
    // False: every read answers Unreachable and every write fails.
    bool reachable = true;
    int writes = 0;

    StoredCredential ReadCredential(std::u16string_view entry) override;
    bool WriteCredential(std::u16string_view entry, std::u16string_view secret) override;
};

}  // namespace platform::headless
