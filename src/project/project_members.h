// Taking the members of a project file's objects by name, refusing a missing member or one of another JSON
// type with an error that names it, so a broken file never becomes a half-filled card.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace vorp {

using ProjectJson = nlohmann::ordered_json;

// The value itself, which must be an object; `what` says what it is ("the document", "an element of
// `samples`").
const ProjectJson& projectObject(const ProjectJson& value, const std::string& what);

// A number; null, which the writer makes of a value that is not a finite number, reads as not-a-number.
double numberMember(const ProjectJson& object, const char* name);
std::string stringMember(const ProjectJson& object, const char* name);
const ProjectJson& arrayMember(const ProjectJson& object, const char* name);
// The member when present (of any type), else null.
ProjectJson optionalMember(const ProjectJson& object, const char* name);

}  // namespace vorp
