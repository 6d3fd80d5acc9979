// The user's home folder and XDG data home, as the environment and the password database give them.
#pragma once

#include <optional>
#include <string>

namespace vorp {

// $HOME when set, else the password database's entry for this user; none when neither gives a folder.
std::optional<std::string> userHomeFolder();

// $XDG_DATA_HOME when set to an absolute path, else <home>/.local/share; none without a home.
std::optional<std::string> userDataHome(const std::optional<std::string>& home);

}  // namespace vorp
