// qorvel-cal-sync: one sync pass of the reminders and anniversaries with the account of
// sync.ini, or the stored sync status. Started by 'qorvel-cal sync'; arguments:
// [--data=FOLDER] [--status] [--json].
#include <QCoreApplication>
#include <cstdlib>
#include <string>
#include <string_view>

#include "caldav/sync.h"
#include "cli/args.h"
#include "cli/sync_paths.h"
#include "platform/keyring/keyring.h"
#include "syncapp/account_check.h"
#include "syncapp/sync_texts.h"

namespace {

// The password for unattended runs, taken out of the environment once read.
constexpr const char* kPasswordVariable = "QORVEL_SYNC_PASSWORD";

// Exactly one of the two fields is meant to be filled: text holds the password, and problem holds
// the reason it could not be found.
struct Password {
    std::string text;
    std::string problem;  // why there is none
};

// The environment is tried first. An empty value counts as unset and falls through to the keyring,
// which is asked by account URL and user. Each keyring result maps to a message that also names
// the environment variable as a way out.
Password findPassword(const caldav::Account& account) {
    if (const char* fromEnv = std::getenv(kPasswordVariable); fromEnv && *fromEnv) {
        // The value is copied into p before unsetenv, because fromEnv points into the
        // environment's own storage.
        Password p{fromEnv, {}};
        ::unsetenv(kPasswordVariable);
        return p;
    }
    using platform::keyring::Result;
    const platform::keyring::Read read = platform::keyring::readPassword(account.url, account.user);
    switch (read.result) {
        case Result::Ok:
            return {read.password, {}};
        case Result::NotFound:
            return {{},
                    "密钥环中没有该账户的密码：请在设置页的同步账户中保存密码，或设置环境变量 "
                    "QORVEL_SYNC_PASSWORD"};
        case Result::Unavailable:
            return {{},
                    "没有找到密钥环（Secret Service 或 KWallet），无法读取密码：请设置环境变量 "
                    "QORVEL_SYNC_PASSWORD"};
        // Failed, like any result not listed, ends at the final message below.
        case Result::Failed:
            break;
    }
    return {{}, "密钥环拒绝读取密码：请解锁密钥环，或设置环境变量 QORVEL_SYNC_PASSWORD"};
}

}  // namespace

// Arguments take only the --data=FOLDER form with "=", and a repeated --data keeps the last value.
// Anything unknown is a usage error before any file is touched.
int main(int argc, char** argv) {
    std::string folder;
    bool status = false;
    bool json = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--json")
            json = true;
        else if (arg == "--status")
            status = true;
        else if (arg.rfind("--data=", 0) == 0)
            folder = std::string(arg.substr(7));
        else
            return cli::fail(cli::kExitUsage, "sync: unknown argument " + std::string(arg));
    }
    const platform::Environment env = platform::Environment::fromProcess();
    // Without --data, the helper's own folder decides the database. Any problem ends with the
    // config status before the database or account file is read.
    const cli::SyncPaths where =
        folder.empty() ? cli::defaultSyncPaths(env) : cli::syncPathsForFolder(folder, env);
    if (!where.problem.empty())
        return cli::fail(syncapp::kExitSyncConfig, "sync: " + where.problem);

    cli::Out out;
    // --status reads only the stored status. It needs neither the account, the password nor Qt. An
    // unreadable database gives the sync-failed status, not the config one.
    if (status) {
        const std::optional<caldav::Status> s = caldav::readStatus(where.paths);
        if (!s)
            return cli::fail(syncapp::kExitSyncFailed,
                             "sync: 无法读取数据库 " + where.paths.databasePath());
        if (json)
            out << syncapp::statusJson(*s) << '\n';
        else
            out << syncapp::lastSyncText(*s) << "\n待上传的更改：" << s->pending << " 项\n";
        return cli::kExitOk;
    }

    // The account file is checked in three steps: unreadable, no account, and an account that
    // accountProblem rejects. All three use the config status and name the file.
    const std::string iniPath = caldav::accountFilePath(env);
    const store::Lookup<caldav::Account> account = caldav::loadAccount(iniPath);
    if (account.failed())
        return cli::fail(syncapp::kExitSyncConfig, "sync: 无法读取同步账户文件 " + iniPath);
    if (!account)
        return cli::fail(syncapp::kExitSyncConfig,
                         "sync: 未设置同步账户：" + iniPath + " 的 [caldav] 段需要 url 和 user");
    if (const auto problem = syncapp::accountProblem(*account))
        return cli::fail(syncapp::kExitSyncConfig, "sync: " + *problem + "（" + iniPath + "）");

    // The keyring's jobs run in an event loop of Qt Core; nothing else here uses Qt.
    QCoreApplication app(argc, argv);
    // An empty text means no password was found; password.problem then says why.
    Password password = findPassword(*account);
    if (password.text.empty())
        return cli::fail(syncapp::kExitSyncConfig, "sync: " + password.problem);

    // One pass is made. The exit status comes from its outcome alone, whatever is printed below.
    const caldav::Report r = caldav::syncOnce(where.paths, *account, password.text);
    const int exit = syncapp::exitStatus(r.outcome);
    // With --json, the report object is the whole output. Plain text prints counts, conflicts and
    // skipped items only when the pass succeeded.
    if (json)
        out << syncapp::reportJson(r) << '\n';
    else if (r.outcome == caldav::Outcome::Ok)
        out << "同步完成：" << syncapp::countsText(r) << '\n';
    if (r.outcome == caldav::Outcome::Ok && r.conflicts > 0 && !json)
        out << "两边都改过的 " << r.conflicts << " 项：以较晚的修改为准，另一版本已另存为副本\n";
    // Items skipped this pass (refused by the server, read-only, too large) are named even
    // when the pass as a whole succeeded.
    if (r.outcome == caldav::Outcome::Ok && !r.detail.empty() && !json)
        out << syncapp::withoutSecret(r.detail, password.text) << '\n';
    // On failure, the outcome text and any detail are joined, and the password is cut out before
    // printing. fail's return value is not used: the status stays the one exitStatus gave.
    if (r.outcome != caldav::Outcome::Ok) {
        std::string message = caldav::outcomeText(r.outcome);
        if (!r.detail.empty()) message += "：" + r.detail;
        cli::fail(exit, "sync: " + syncapp::withoutSecret(message, password.text));
    }
    // The password's bytes are overwritten with NULs in place before returning, keeping the size.
    password.text.assign(password.text.size(), '\0');
    return exit;
}
