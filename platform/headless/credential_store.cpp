/*
 * Answers from a map but tests `reachable` first, so an unreachable store hides even the entries
 * it holds.
 */
#include "platform/headless/credential_store.h"

namespace platform::headless {

StoredCredential MemoryCredentialStore::ReadCredential(std::u16string_view entry) {
    if (!reachable) return {CredentialStatus::Unreachable, {}};
    const auto it = entries.find(entry);
    if (it == entries.end()) return {CredentialStatus::NotStored, {}};
    return {CredentialStatus::Found, it->second};
}

bool MemoryCredentialStore::WriteCredential(std::u16string_view entry, std::u16string_view secret) {
    if (!reachable) return false;
    // Refused writes are not counted; an accepted one replaces any secret the entry had.
    ++writes;
    entries[std::u16string(entry)] = std::u16string(secret);
    return true;
}

}  // namespace platform::headless
