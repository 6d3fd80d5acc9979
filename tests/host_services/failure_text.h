// Runs a service call that should fail and gives its failure text ("" when it succeeded).
#pragma once

#include <string>

#include "base/errors.h"
#include "base/plain_loop.h"

namespace vorp {

template <typename T>
std::string failureTextOf(PlainLoop& loop, Task<T> task) {
  try {
    loop.run(std::move(task));
  } catch (const HostFailure& failure) {
    return failure.what();
  }
  return "";
}

}  // namespace vorp
