/*
 * Turns a captured exception into the text the user sees, chosen by its kind, and gives background
 * tasks a failure handler that prints that text to standard error.
 */
#include "base/errors.h"

#include <iostream>

#include "base/task.h"

namespace vorp {

std::string failureText(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const HostFailure& error) {
    return error.what();
  } catch (const JsonSyntaxError& error) {
    return std::string("SyntaxError: ") + error.what();
  } catch (const std::exception& error) {
    return std::string("Error: ") + error.what();
  } catch (...) {
    return "Error: unknown failure";
  }
}

void spawn(Task<void> task) {
  spawn(std::move(task), [](std::exception_ptr failure) {
    std::cerr << "background task failed: " << failureText(failure) << '\n';
  });
}

}  // namespace vorp
