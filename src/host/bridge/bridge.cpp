// Checking and running one bridge call.
#include "host/bridge/bridge.h"

namespace vorp {
namespace {

Task<void> runAndAnswer(CommandRouter& router, InvokeRequest request,
                        std::function<void(InvokeReply)> answer) {
  Task<InvokeReply> running = router.run(std::move(request));
  InvokeReply reply = co_await std::move(running);
  answer(std::move(reply));
}

}  // namespace

bool Bridge::handle(InvokeRequest request, const CallSender& sender,
                    std::function<void(InvokeReply)> answer) {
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
  spawn(runAndAnswer(router_, std::move(request), std::move(answer)));
  return true;
}

}  // namespace vorp
