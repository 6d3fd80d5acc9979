// The wire name of each host service: the bridge dispatches on them and the failure texts quote them.
#pragma once

#include <string_view>

namespace vorp::commands {

// Each name is a group, a "|", then the operation, and every constant of one block shares its
// group, as "paths|" here.
inline constexpr std::string_view kResolveAppLocalDataDir = "paths|app_local_data_dir";
inline constexpr std::string_view kResolveHomeDir = "paths|home_dir";
inline constexpr std::string_view kJoinPath = "paths|join";
inline constexpr std::string_view kBaseName = "paths|basename";
// Reading and writing each come as a bytes and a text service, whose names differ only after the
// underscore.
inline constexpr std::string_view kListDirectory = "files|list";
inline constexpr std::string_view kReadFileBytes = "files|read_bytes";
inline constexpr std::string_view kReadFileText = "files|read_text";
inline constexpr std::string_view kWriteFileBytes = "files|write_bytes";
inline constexpr std::string_view kWriteFileText = "files|write_text";
inline constexpr std::string_view kFileExists = "files|exists";
inline constexpr std::string_view kRemoveFile = "files|remove";
// The dialog services all use the "dialogs|" group.
inline constexpr std::string_view kOpenFileDialog = "dialogs|open";
inline constexpr std::string_view kSaveFileDialog = "dialogs|save";
inline constexpr std::string_view kShowMessage = "dialogs|message";
inline constexpr std::string_view kAskYesNo = "dialogs|ask";
// The only service in the "log|" group.
inline constexpr std::string_view kLogInfo = "log|info";

}  // namespace vorp::commands
