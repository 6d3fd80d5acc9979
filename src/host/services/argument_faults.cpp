// Builds the argument fault texts.
#include "host/services/argument_faults.h"

namespace vorp {

// The key and the command are not quoted: ("files|read_text", "path") gives "command
// files|read_text missing required key path".
std::string missingKeyText(std::string_view command, std::string_view key) {
  std::string text = "command ";
  text += command;
  text += " missing required key ";
  text += key;
  return text;
}

std::string invalidArgumentText(std::string_view command, std::string_view argument,
                                std::string_view reason) {
  std::string text = "invalid args `";
  text += argument;
  text += "` for command `";
  text += command;
  text += "`: ";
  text += reason;
  return text;
}

std::string quotedText(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\0') {
      quoted += "\\0";
    } else {
      quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

// The reason is built first and handed to invalidArgumentText, so the "invalid args" frame is
// written in one place only.
std::string invalidStringValueText(std::string_view command, std::string_view argument,
                                   std::string_view value, std::string_view expected) {
  std::string reason = "invalid value: string ";
  reason += quotedText(value);
  reason += ", expected ";
  reason += expected;
  return invalidArgumentText(command, argument, reason);
}

}  // namespace vorp
