// The keyring's answers: QtKeychain's errors mapped to "missing", "refused" and "not found",
// and a real call on a machine without a session bus.
#include "platform/keyring/keyring.h"

#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/keyring/keyring_errors.h"

namespace platform::keyring {
namespace {

TEST(KeyringErrors, MissingBackendRefusalAndAbsence) {
    struct Case {
        QKeychain::Error error;
        const char* message;
        Result result;
    };
    const Case cases[] = {
        {QKeychain::NoError, "", Result::Ok},
        {QKeychain::EntryNotFound, "Entry not found", Result::NotFound},
        {QKeychain::NoBackendAvailable, "No keychain service available", Result::Unavailable},
        {QKeychain::NotImplemented, "Not implemented", Result::Unavailable},
        // What QtKeychain says here when neither libsecret nor gnome-keyring can be loaded.
        {QKeychain::OtherError, "Unknown error", Result::Unavailable},
        {QKeychain::OtherError,
         "org.freedesktop.DBus.Error.ServiceUnknown: The name org.freedesktop.secrets was not "
         "provided by any .service files",
         Result::Unavailable},
        {QKeychain::OtherError, "Could not connect to D-Bus server", Result::Unavailable},
        {QKeychain::OtherError, "Cannot autolaunch D-Bus without X11 $DISPLAY",
         Result::Unavailable},
        {QKeychain::OtherError, "Could not open wallet: kwalletd not running", Result::Unavailable},
        {QKeychain::OtherError, "Could not decrypt data", Result::Failed},
        {QKeychain::AccessDeniedByUser, "", Result::Failed},
        {QKeychain::AccessDenied, "Access to keychain denied", Result::Failed},
        {QKeychain::CouldNotDeleteEntry, "", Result::Failed},
    };
    for (const Case& c : cases) EXPECT_EQ(resultOf(int(c.error), c.message), c.result) << c.message;
}

TEST(Keyring, WithoutASessionBusEveryCallSaysUnavailableAndNothingIsWritten) {
    // Whatever the backend does, no password may land in a plain file under the config folder
    // (QtKeychain's insecure fallback would write one there).
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QStandardPaths::setTestModeEnabled(false);

    EXPECT_EQ(writePassword("https://dav.example.net/", "anna", "hunter2"), Result::Unavailable);
    const Read r = readPassword("https://dav.example.net/", "anna");
    EXPECT_EQ(r.result, Result::Unavailable);
    EXPECT_TRUE(r.password.empty());
    EXPECT_EQ(deletePassword("https://dav.example.net/", "anna"), Result::Unavailable);

    const QStringList left =
        QDir(config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(',').toStdString();
}

}  // namespace
}  // namespace platform::keyring

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
