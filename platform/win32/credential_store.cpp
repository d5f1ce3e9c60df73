/*
 * Reads and writes one secret per entry name as a generic Windows credential. Both methods widen
 * the entry name into the target name, so a secret written under a name is found again under that
 * name. The secret travels as raw UTF-16 without a terminator, its length carried by the blob size
 * alone.
 */
#include "platform/win32/credential_store.h"

#include <windows.h>
#include <wincred.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace platform::win32 {

StoredCredential CredentialManagerStore::ReadCredential(std::u16string_view entry) {
    const std::wstring target = ToWide(entry);
    PCREDENTIALW credential = nullptr;
    if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &credential)) {
        return {GetLastError() == ERROR_NOT_FOUND ? CredentialStatus::NotStored : CredentialStatus::Unreachable, {}};
    }
    StoredCredential found{CredentialStatus::Found, {}};
    // The blob is the secret in UTF-16, as the Credential Manager's own
    // dialogs store generic passwords.
    const auto* units = reinterpret_cast<const char16_t*>(credential->CredentialBlob);
    // The size counts bytes, so 16 bytes make 8 units. The copy must come before the wipe and
    // CredFree, which destroy the source.
    if (units != nullptr) found.secret.assign(units, credential->CredentialBlobSize / sizeof(char16_t));
    SecureZeroMemory(credential->CredentialBlob, credential->CredentialBlobSize);
    CredFree(credential);
    return found;
}

bool CredentialManagerStore::WriteCredential(std::u16string_view entry, std::u16string_view secret) {
    std::wstring target = ToWide(entry);
    std::u16string blob(secret);
    std::wstring user = L"quillet";
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = target.data();
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size() * sizeof(char16_t));
    // An empty secret goes in as a null blob of size 0.
    credential.CredentialBlob = blob.empty() ? nullptr : reinterpret_cast<LPBYTE>(blob.data());
    credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
    credential.UserName = user.data();
    const bool written = CredWriteW(&credential, 0) != FALSE;
    SecureZeroMemory(blob.data(), blob.size() * sizeof(char16_t));
    return written;
}

}  // namespace platform::win32
