// The argument readers.
#include "host/bridge/command_arguments.h"

#include "base/errors.h"
#include "base/json_writer.h"
#include "host/services/argument_faults.h"

namespace vorp {

// Names a value for the reasons that require and wrongType build. For example, 5 gives "integer
// `5`", a string is quoted by quotedText, and anything not listed, such as an object, falls
// through to "map".
std::string describeJsonValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "unit value";
    case nlohmann::json::value_t::boolean:
      return std::string("boolean `") + (value.get<bool>() ? "true" : "false") + "`";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case nlohmann::json::value_t::number_float:
      return "floating point `" + formatJsonNumber(value.get<double>()) + "`";
    case nlohmann::json::value_t::string:
      return "string " + quotedText(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

// A record that is not an object yields null here, so the optional readers treat every key as
// absent, while require reports the record's type.
const nlohmann::json* CommandArguments::find(std::string_view key) const {
  if (!record_.is_object()) return nullptr;
  auto found = record_.find(std::string(key));
  return found == record_.end() ? nullptr : &*found;
}

// For example, a record that is an array fails with "invalid type: sequence, expected a map of
// arguments", and an object without the key fails with the missing-key text.
const nlohmann::json& CommandArguments::require(std::string_view key) const {
  if (!record_.is_object())
    throw HostFailure(invalidArgumentText(
        command_, key, "invalid type: " + describeJsonValue(record_) + ", expected a map of arguments"));
  const nlohmann::json* value = find(key);
  if (!value) throw HostFailure(missingKeyText(command_, key));
  return *value;
}

// Always throws, so callers need no return after it.
void CommandArguments::wrongType(std::string_view key, const nlohmann::json& value,
                                 std::string_view expected) const {
  throw HostFailure(invalidArgumentText(
      command_, key, "invalid type: " + describeJsonValue(value) + ", expected " + std::string(expected)));
}

std::string CommandArguments::text(std::string_view key) const {
  const nlohmann::json& value = require(key);
  if (!value.is_string()) wrongType(key, value, "a string");
  return value.get<std::string>();
}

// Absent or null gives nullopt; any other non-string value fails instead of being converted.
std::optional<std::string> CommandArguments::optionalText(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) wrongType(key, *value, "a string");
  return value->get<std::string>();
}

bool CommandArguments::flag(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value || value->is_null()) return false;
  if (!value->is_boolean()) wrongType(key, *value, "a boolean");
  return value->get<bool>();
}

// Each element must be a string, and the first that is not is reported under the sequence's key:
// {"paths": ["a", 3]} fails with "invalid type: integer `3`, expected a string".
std::vector<std::string> CommandArguments::texts(std::string_view key) const {
  const nlohmann::json& value = require(key);
  if (!value.is_array()) wrongType(key, value, "a sequence");
  std::vector<std::string> out;
  for (const auto& item : value) {
    if (!item.is_string()) wrongType(key, item, "a string");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// Each filter object is read by a nested CommandArguments under the same command, so a missing
// name or extensions fails with the same texts as a missing top-level key.
std::optional<std::vector<FileFilter>> CommandArguments::filters(std::string_view key) const {
  const nlohmann::json* value = find(key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_array()) wrongType(key, *value, "a sequence");
  std::vector<FileFilter> out;
  for (const auto& item : *value) {
    if (!item.is_object()) wrongType(key, item, "struct DialogFilter");
    CommandArguments filter(command_, item);
    out.push_back({filter.text("name"), filter.texts("extensions")});
  }
  return out;
}

}  // namespace vorp
