#include "platform/posix/credential_store.h"

#include <libsecret/secret.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "common/text.h"

namespace platform::posix {

namespace {

// Our items carry the program and the entry name, so no other program's
// item is ever taken for ours.
const SecretSchema& Schema() {
    static const SecretSchema schema = {
        "org.zelk.quillet.Credential",
        SECRET_SCHEMA_NONE,
        {{"entry", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return schema;
}

// Without a session bus the library would try to launch one of its own,
// leaving a daemon behind; no bus means no store.
bool SessionBusKnown() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    return stat((std::string(runtime) + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

StoredCredential SecretServiceStore::ReadCredential(std::u16string_view entry) {
    if (!SessionBusKnown()) return {CredentialStatus::Unreachable, {}};
    const std::string name = common::ToUtf8(entry);
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(&Schema(), nullptr, &error, "entry", name.c_str(), nullptr);
    if (error != nullptr) {
        g_error_free(error);
        return {CredentialStatus::Unreachable, {}};
    }
    if (secret == nullptr) return {CredentialStatus::NotStored, {}};
    StoredCredential found{CredentialStatus::Found, common::FromUtf8(secret)};
    secret_password_free(secret);  // wipes the copy
    return found;
}

bool SecretServiceStore::WriteCredential(std::u16string_view entry, std::u16string_view secret) {
    if (!SessionBusKnown()) return false;
    const std::string name = common::ToUtf8(entry);
    std::string value = common::ToUtf8(secret);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(&Schema(), SECRET_COLLECTION_DEFAULT, name.c_str(), value.c_str(),
                                                       nullptr, &error, "entry", name.c_str(), nullptr);
    for (char& ch : value) ch = '\0';
    if (error != nullptr) {
        g_error_free(error);
        return false;
    }
    return stored != FALSE;
}

}  // namespace platform::posix
