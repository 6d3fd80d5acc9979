// What a call under test fails with, in the two forms the tests compare: the editor's own message, or the
// text the user is shown.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "base/errors.h"

namespace vorp {

// The message of the VorpError that `run` throws, or "(no failure)"; any other failure reaches the test.
template <typename Run>
std::string errorMessageOf(Run&& run) {
  try {
    static_cast<void>(std::forward<Run>(run)());
  } catch (const VorpError& error) {
    return error.what();
  }
  return "(no failure)";
}

// The failure of `run` as the user sees it (failureText), or "(no failure)".
template <typename Run>
std::string failureTextOf(Run&& run) {
  try {
    static_cast<void>(std::forward<Run>(run)());
  } catch (...) {
    return failureText(std::current_exception());
  }
  return "(no failure)";
}

}  // namespace vorp
