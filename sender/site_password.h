#pragma once

// The site posting password: kept in the user's credential store, one entry
// for the program. A plain copy left in the settings file by older versions
// (MyInfo/Orvanew) moves into the store once and is blanked in the file.
// Without a reachable store the password lives for the session only: it is
// never written to a file.

#include <string>
#include <string_view>

#include "common/settings_store.h"
#include "platform/credential_store.h"

namespace sender {

// The credential store's entry name.
inline constexpr std::u16string_view kPasswordEntry = u"Quillet for Zelk/Tolp: site posting password";
// Told once in a session, when a changed password could not be stored.
inline constexpr std::u16string_view kPasswordSessionOnlyText =
    u"パスワードの保管場所に接続出来ない為、パスワードを保存出来ませんでした。\r\n"
    u"入力したパスワードは今回の起動中のみ有効です。";

class SitePassword {
public:
    SitePassword(platform::CredentialStore& store, common::SettingsStore& settings) : store_(store), settings_(settings) {}

    // The stored password: the store's entry, else the legacy value (moved
    // into the store when it takes it), else empty.
    std::u16string Read();
    // Keeps the password (an empty one too) in the store; false when the
    // store cannot be reached, and then nothing else is written.
    bool Save(std::u16string_view password);

private:
    platform::CredentialStore& store_;
    common::SettingsStore& settings_;
};

}  // namespace sender
