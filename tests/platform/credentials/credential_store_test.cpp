// The platform's real credential store: the Secret Service (gnome-keyring on
// a session bus of the test's own) on Linux, Credential Manager under Wine.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/platform.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"

#if defined(_WIN32)
#include <process.h>

#include "platform/win32/credential_store.h"
using RealStore = platform::win32::CredentialManagerStore;
int ProcessId() { return _getpid(); }
#else
#include <unistd.h>

#include "platform/posix/credential_store.h"
using RealStore = platform::posix::SecretServiceStore;
int ProcessId() { return static_cast<int>(getpid()); }
#endif

namespace {

using platform::CredentialStatus;

// Entry names of this run only, so runs never see each other's entries
// (process ids repeat, and the stores keep what earlier runs wrote).
std::u16string EntryName(std::u16string_view what) {
    static const long long run = std::chrono::system_clock::now().time_since_epoch().count();
    return u"Quillet test " + common::ToText(ProcessId()) + u"-" + common::ToText(run) + u" " + std::u16string(what);
}

TEST(RealCredentialStore, RoundTripOverwriteAndEmptySecret) {
    RealStore store;
    const std::u16string entry = EntryName(u"round trip");
    EXPECT_EQ(store.ReadCredential(entry).status, CredentialStatus::NotStored);

    ASSERT_TRUE(store.WriteCredential(entry, u"pa55word"));
    platform::StoredCredential read = store.ReadCredential(entry);
    EXPECT_EQ(read.status, CredentialStatus::Found);
    EXPECT_EQ(read.secret, u"pa55word");

    ASSERT_TRUE(store.WriteCredential(entry, u"パスワード2"));
    EXPECT_EQ(store.ReadCredential(entry).secret, u"パスワード2");

    // An emptied password field is stored as an empty secret.
    ASSERT_TRUE(store.WriteCredential(entry, u""));
    read = store.ReadCredential(entry);
    EXPECT_EQ(read.status, CredentialStatus::Found);
    EXPECT_EQ(read.secret, u"");

    // Another entry is another secret.
    EXPECT_EQ(store.ReadCredential(EntryName(u"other")).status, CredentialStatus::NotStored);
}

#if !defined(_WIN32)
TEST(RealCredentialStore, DesktopToolsSeeTheSecretServiceItem) {
    RealStore store;
    const std::u16string entry = EntryName(u"seen by secret-tool");
    ASSERT_TRUE(store.WriteCredential(entry, u"v1sible"));
    const std::string command = "secret-tool lookup entry '" + common::ToUtf8(entry) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    const std::size_t n = fread(buffer, 1, sizeof buffer - 1, pipe);
    pclose(pipe);
    EXPECT_EQ(std::string(buffer, n), "v1sible");
}

TEST(RealCredentialStore, NoSessionBusIsAnUnreachableStore) {
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS") ? std::getenv("DBUS_SESSION_BUS_ADDRESS") : "";
    const std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("XDG_RUNTIME_DIR", "/nonexistent-runtime-dir", 1);
    RealStore store;
    EXPECT_EQ(store.ReadCredential(EntryName(u"no bus")).status, CredentialStatus::Unreachable);
    EXPECT_FALSE(store.WriteCredential(EntryName(u"no bus"), u"x"));
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
}
#endif

// The real store under this run's own entry name, so a user's real
// password is never touched by the tests.
class RenamedStore : public platform::CredentialStore {
public:
    RenamedStore(platform::CredentialStore& real, std::u16string name) : real_(real), name_(std::move(name)) {}
    platform::StoredCredential ReadCredential(std::u16string_view) override { return real_.ReadCredential(name_); }
    bool WriteCredential(std::u16string_view, std::u16string_view secret) override { return real_.WriteCredential(name_, secret); }

private:
    platform::CredentialStore& real_;
    std::u16string name_;
};

// Starts a sender on the headless shell with this store, checks the password
// field, and closes it.
void RunSender(const std::filesystem::path& folder, platform::CredentialStore& store, std::u16string_view expected) {
    platform::headless::HeadlessPlatform hp;
    hp.environment.programFolder = folder.u16string();
    hp.environment.commandLine = u"http://spot.test/orvane=6=0";
    const platform::Platform facilities{hp.shell, hp.dialogs, hp.environment, hp.clipboard, hp.windows, hp.media, store, hp.http, hp.tcp};
    sender::SenderApp app(facilities, {1, 0, 0}, common::BuiltInSenderDeployment());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(app.MainWindow().Text6.Text(), expected);
    EXPECT_TRUE(app.MainWindow().Command1.Enabled());
    app.MainWindow().Unload();
}

// The sender on the real store: the legacy copy moves in, the settings file
// keeps no password afterwards, and the next start reads it from the store.
TEST(RealCredentialStore, SenderMovesTheLegacyPasswordIntoTheStore) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quillet_store_" + std::to_string(ProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    common::SettingsStore settings(folder.u16string(), u"QUILLETcfg.ini");
    settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
    settings.WriteSetting(u"MyInfo", u"MyQTH", u"1001");
    settings.WriteSetting(u"MyInfo", u"Orvanew", u"leg4cy");

    RealStore real;
    const std::u16string entry = EntryName(u"sender");
    RenamedStore store(real, entry);
    RunSender(folder, store, u"leg4cy");
    EXPECT_EQ(real.ReadCredential(entry).secret, u"leg4cy");
    EXPECT_EQ(settings.ReadSetting(u"MyInfo", u"Orvanew"), u"");
    std::ifstream file(folder / "QUILLETcfg.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("leg4cy"), std::string::npos);
    file.close();

    RunSender(folder, store, u"leg4cy");
    std::filesystem::remove_all(folder);
}

}  // namespace
