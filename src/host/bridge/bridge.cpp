// Checking and running one bridge call.
#include "host/bridge/bridge.h"

namespace vorp {
namespace {

// Takes the request and the answer by value so that both live in the coroutine frame after handle
// returns; the answer is called once the router's task finishes.
Task<void> runAndAnswer(CommandRouter& router, InvokeRequest request,
                        std::function<void(InvokeReply)> answer) {
  Task<InvokeReply> running = router.run(std::move(request));
  InvokeReply reply = co_await std::move(running);
  answer(std::move(reply));
}

}  // namespace

// The access check sees only the headers. A dropped call returns false with no answer, while a
// body that cannot be read is answered at once, before anything is spawned.
bool Bridge::handle(const EndpointMessage& message, const CallSender& sender,
                    std::function<void(InvokeReply)> answer) {
  InvokeRequest request = endpointCall(message.headers);
  AccessDecision decision = check_.check(request, sender);
  switch (decision.verdict) {
    case AccessVerdict::drop:
      return false;
    case AccessVerdict::refuse:
      answer(InvokeReply::failure(decision.failure));
      return true;
    case AccessVerdict::admit:
      break;
  }
  try {
    request.payload = endpointPayload(message);
  } catch (const std::exception& failure) {
    answer(InvokeReply::failure(failure.what()));
    return true;
  }
  spawn(runAndAnswer(router_, std::move(request), std::move(answer)));
  return true;
}

}  // namespace vorp
