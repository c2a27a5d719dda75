// The sync account's password and saving.
#include "syncapp/sync_account.h"

#include "syncapp/account_check.h"

namespace store {

using platform::keyring::Result;

SyncCredentials::SyncCredentials(KeyringHooks hooks) : hooks_(std::move(hooks)) {}

SyncCredentials::Lookup SyncCredentials::find(const caldav::Account& account) const {
    // The run's memory copy wins only when it is non-empty and was kept for the same url and user;
    // the calendar is not compared.
    if (!memory_.empty() && memoryAccount_.url == account.url &&
        memoryAccount_.user == account.user)
        return {memory_, Result::Ok};
    const platform::keyring::Read r = hooks_.read(account.url, account.user);
    if (r.result == Result::Ok && !r.password.empty()) return {r.password, Result::Ok};
    // A keyring answer of Ok with an empty password counts as NotFound, so callers get a reason
    // whenever no password comes back.
    return {std::nullopt, r.result == Result::Ok ? Result::NotFound : r.result};
}

void SyncCredentials::remember(const caldav::Account& account, std::string password) {
    // Only one account is held: remembering another replaces the earlier password.
    memoryAccount_ = account;
    memory_ = std::move(password);
}

Result SyncCredentials::store(const caldav::Account& account, const std::string& password) {
    const Result r = hooks_.write(account.url, account.user, password);
    // The keyring now holds it; the memory copy would only shadow a later change there.
    if (r == Result::Ok)
        forget(account);
    else
        remember(account, password);
    return r;
}

void SyncCredentials::forget(const caldav::Account& account) {
    if (memoryAccount_.url == account.url && memoryAccount_.user == account.user) {
        // The characters are overwritten with zeros before clearing; a different account's
        // password is left alone.
        memory_.assign(memory_.size(), '\0');
        memory_.clear();
    }
}

AccountSave saveAccount(const AccountForm& form, const std::string& iniPath,
                        SyncCredentials& credentials) {
    caldav::Account account{form.url, form.user, form.calendar};
    // Nothing is written when the form fails its check or the old file cannot be read, and the
    // keyring is touched only after sync.ini was written.
    if (const auto problem = syncapp::accountProblem(account)) return {false, *problem};
    const store::Lookup<caldav::Account> previous = caldav::loadAccount(iniPath);
    // A file we cannot read may hold choices the form does not show: not overwritten blind.
    if (previous.failed()) return {false, "无法读取 " + iniPath + "，同步账户未保存"};
    // The dialog has no field for the lunar form: a choice made in the file stays.
    if (previous) account.lunarRscale = previous->lunarRscale;
    if (!caldav::writeAccount(iniPath, account)) return {false, "无法写入 " + iniPath};
    // A changed url or user drops the old pair's password from the keyring and from memory; a
    // changed calendar alone keeps it.
    if (previous && (previous->url != account.url || previous->user != account.user)) {
        credentials.hooks().remove(previous->url, previous->user);
        credentials.forget(*previous);
    }
    // An empty password leaves whatever is stored untouched; saved is true once sync.ini was
    // written.
    if (form.password.empty()) return {true, "同步账户已保存"};
    switch (credentials.store(account, form.password)) {
        case Result::Ok:
            return {true, "同步账户已保存，密码已存入密钥环"};
        case Result::Unavailable:
            return {true, "同步账户已保存。没有找到密钥环，密码只保存在内存中，直到程序退出"};
        case Result::NotFound:
        case Result::Failed:
            // NotFound and Failed both fall through to the refused message below.
            break;
    }
    return {true, "同步账户已保存。密钥环拒绝保存密码，密码只保存在内存中，直到程序退出"};
}

std::string passwordQuestion(Result why, const caldav::Account& account) {
    std::string reason;
    switch (why) {
        case Result::Unavailable:
            reason =
                "没有找到密钥环（Secret Service 或 KWallet），密码无法长期保存，"
                "只保存在内存中，直到程序退出。";
            break;
        case Result::Failed:
            reason =
                "密钥环拒绝读取密码（可能尚未解锁），本次输入的密码只保存在内存中，"
                "直到程序退出。";
            break;
        case Result::NotFound:
        // Ok takes the NotFound text, so every Result yields a reason.
        case Result::Ok:
            reason =
                "密钥环中没有保存该账户的密码（可在设置页的同步账户中保存），本次输入的"
                "密码只保存在内存中，直到程序退出。";
            break;
    }
    // The reason comes first, then on a new line the question naming the user and url.
    return reason + "\n请输入 " + account.user + " 在 " + account.url + " 的密码：";
}

}  // namespace store
