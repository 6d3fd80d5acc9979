// The three kinds of failure that reach the user, and the one rule that turns any of them into text.
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace vorp {

// The editor's own errors (readers, model, store): shown as "Error: " followed by the message.
class VorpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Text that is not JSON: shown as "SyntaxError: " followed by the message.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A host service that failed: shown as its plain text, with no kind in front.
class HostFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The failure as the user sees it behind a message prefix ("Error loading card: " + failureText(...)).
std::string failureText(const std::exception_ptr& failure);

}  // namespace vorp
