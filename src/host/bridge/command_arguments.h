// Reading a command's argument record, failing with the services' texts for a missing or malformed one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host_services.h"

namespace vorp {

class CommandArguments {
 public:
  CommandArguments(std::string_view command, const nlohmann::json& record)
      : command_(command), record_(record) {}

  std::string text(std::string_view key) const;
  std::optional<std::string> optionalText(std::string_view key) const;
  bool flag(std::string_view key) const;  // absent or null is false
  std::vector<std::string> texts(std::string_view key) const;
  std::optional<std::vector<FileFilter>> filters(std::string_view key) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  const nlohmann::json& require(std::string_view key) const;
  [[noreturn]] void wrongType(std::string_view key, const nlohmann::json& value,
                              std::string_view expected) const;

  std::string_view command_;
  const nlohmann::json& record_;
};

// How a JSON value is named in a wrong-type reason ("integer `5`", "a boolean", "a map").
std::string describeJsonValue(const nlohmann::json& value);

}  // namespace vorp
