// The keyring calls as QtKeychain jobs, each waited for in a local event loop.

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <cctype>
#include <string>

#include "platform/keyring/keyring_errors.h"
#include "platform/keyring/keyring_library.h"

namespace platform::keyring {

namespace {

const QString kService = QStringLiteral("qorvel-wnl");

// One entry per account: the same user on two servers keeps two passwords.
QString keyFor(const std::string& url, const std::string& user) {
    return QStringLiteral("caldav:%1@%2")
        .arg(QString::fromStdString(user), QString::fromStdString(url));
}

// Starts `job` and waits for it. Never the insecure fallback: without a keyring the
// password is not written to a plain settings file.
Result run(QKeychain::Job& job) {
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec();
    return resultOf(int(job.error()), job.errorString().toStdString());
}

bool mentionsMissingBackend(std::string_view message) {
    std::string lower(message);
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::string_view kSigns[] = {
        "unknown error",           "dbus",     "d-bus",   "autolaunch",
        "org.freedesktop.secrets", "kwalletd", "kwallet", "secret service"};
    for (std::string_view sign : kSigns)
        if (lower.find(sign) != std::string::npos) return true;
    return false;
}

}  // namespace

Result resultOf(int error, std::string_view message) {
    switch (QKeychain::Error(error)) {
        case QKeychain::NoError:
            return Result::Ok;
        case QKeychain::EntryNotFound:
            return Result::NotFound;
        case QKeychain::NoBackendAvailable:
        case QKeychain::NotImplemented:
            return Result::Unavailable;
        case QKeychain::OtherError:
            // Without libsecret or gnome-keyring to load, QtKeychain says only "Unknown
            // error"; a D-Bus call to a Secret Service or KWallet that nobody answers (no
            // session bus, no owner of the name) carries the D-Bus error's words.
            return mentionsMissingBackend(message) ? Result::Unavailable : Result::Failed;
        case QKeychain::CouldNotDeleteEntry:
        case QKeychain::AccessDeniedByUser:
        case QKeychain::AccessDenied:
            return Result::Failed;
    }
    return Result::Failed;
}

namespace {

Read keychainRead(const std::string& url, const std::string& user) {
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(keyFor(url, user));
    Read r;
    r.result = run(job);
    if (r.result == Result::Ok) r.password = job.textData().toStdString();
    return r;
}

Result keychainWrite(const std::string& url, const std::string& user, const std::string& password) {
    QKeychain::WritePasswordJob job(kService);
    job.setKey(keyFor(url, user));
    job.setTextData(QString::fromStdString(password));
    return run(job);
}

Result keychainDelete(const std::string& url, const std::string& user) {
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(keyFor(url, user));
    return run(job);
}

}  // namespace

const KeyringLibrary& qtKeychainLibrary() {
    static constexpr KeyringLibrary kKeychain{
        .readPassword = &keychainRead,
        .writePassword = &keychainWrite,
        .deletePassword = &keychainDelete,
    };
    return kKeychain;
}

const KeyringLibrary& keyringLibrary() { return qtKeychainLibrary(); }

}  // namespace platform::keyring
