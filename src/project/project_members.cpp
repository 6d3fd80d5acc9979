// Member access for reading project files, with the "Invalid project file" errors.
#include "project/project_members.h"

#include <limits>

#include "base/errors.h"

namespace vorp {
namespace {

// Every refusal throws a VorpError whose text starts with "Invalid project file: ", so a caller
// meets one kind of error for any broken file.
[[noreturn]] void refuse(const std::string& what) {
  throw VorpError("Invalid project file: " + what);
}

// A missing member throws with its name in backquotes, as "`ID` is missing"; the reference
// returned points into the object and lives as long as it does.
const ProjectJson& requiredMember(const ProjectJson& object, const char* name) {
  auto member = object.find(name);
  if (member == object.end()) refuse(std::string("`") + name + "` is missing");
  return *member;
}

[[noreturn]] void refuseType(const char* name, const char* expected) {
  refuse(std::string("`") + name + "` is not " + expected);
}

}  // namespace

const ProjectJson& projectObject(const ProjectJson& value, const std::string& what) {
  if (!value.is_object()) refuse(what + " is not an object");
  return value;
}

double numberMember(const ProjectJson& object, const char* name) {
  const auto& member = requiredMember(object, name);
  // Null opens as not-a-number instead of being refused, so a card with a non-finite number still
  // loads.
  if (member.is_null()) return std::numeric_limits<double>::quiet_NaN();
  if (!member.is_number()) refuseType(name, "a number");
  return member.get<double>();
}

std::string stringMember(const ProjectJson& object, const char* name) {
  const auto& member = requiredMember(object, name);
  if (!member.is_string()) refuseType(name, "a string");
  return member.get<std::string>();
}

const ProjectJson& arrayMember(const ProjectJson& object, const char* name) {
  const auto& member = requiredMember(object, name);
  if (!member.is_array()) refuseType(name, "an array");
  return member;
}

// Returns a copy because the absent case must make a fresh null, so an explicit null and an absent
// member look the same to the caller.
ProjectJson optionalMember(const ProjectJson& object, const char* name) {
  auto member = object.find(name);
  return member == object.end() ? ProjectJson() : *member;
}

}  // namespace vorp
