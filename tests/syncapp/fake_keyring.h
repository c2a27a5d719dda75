// A keyring in memory for the sync account tests: entries by server and user, or a keyring
// that is missing altogether.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "syncapp/sync_account.h"

namespace synctest {

struct FakeKeyring {
    using Result = platform::keyring::Result;
    std::map<std::pair<std::string, std::string>, std::string> entries;
    Result answer = Result::Ok;  // Unavailable or Failed: every call fails so
    int reads = 0;

    store::KeyringHooks hooks() {
        return {[this](const std::string& url, const std::string& user) {
                    ++reads;
                    platform::keyring::Read r;
                    if (answer != Result::Ok) {
                        r.result = answer;
                        return r;
                    }
                    const auto it = entries.find({url, user});
                    r.result = it == entries.end() ? Result::NotFound : Result::Ok;
                    if (it != entries.end()) r.password = it->second;
                    return r;
                },
                [this](const std::string& url, const std::string& user, const std::string& pw) {
                    if (answer != Result::Ok) return answer;
                    entries[{url, user}] = pw;
                    return Result::Ok;
                },
                [this](const std::string& url, const std::string& user) {
                    if (answer != Result::Ok) return answer;
                    return entries.erase({url, user}) ? Result::Ok : Result::NotFound;
                }};
    }
};

}  // namespace synctest
