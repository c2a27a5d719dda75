// Checks an account before it is saved or used: the address must be https (plain http only
// to this machine) and must not carry a password of its own, since sync.ini is a plain file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "caldav/sync.h"

namespace syncapp {

// What is wrong with `account`, as a Chinese sentence for the user; nothing when it may be
// used. The calendar may be empty (the program's own calendar is then used or made).
std::optional<std::string> accountProblem(const caldav::Account& account);

}  // namespace syncapp
