// Wiring of the page, the bridge and the store, and the close question.
#include "host/startup/desktop_app.h"

#include "base/json_writer.h"
#include "host/config/app_origin.h"

namespace vorp {

// The snapshot text goes in as one quoted JSON string, so the page receives detail as a string,
// not an object.
std::string storeUpdateScript(const std::string& snapshotJson) {
  std::string script = "window.dispatchEvent(new CustomEvent(\"vorp:store\", {detail: ";
  appendJsonString(script, snapshotJson);
  return script + "}));";
}

// Members are initialised in declaration order, each from the one before: store, its commands, the
// router over services and commands, then the bridge; reordering the fields in the header would
// hand a later one an unbuilt member.
DesktopApp::DesktopApp(const AppContext& context, DesktopPlatform& platform, Executor& executor,
                       std::string invokeKey)
    : context_(context),
      platform_(platform),
      store_(platform.services(), executor),
      storeCommands_(store_),
      router_(platform.services(), storeCommands_),
      bridge_(AccessCheck(std::move(invokeKey), context.permissions, router_), router_) {
  // Each store update is pushed to the page as one script run through the platform.
  store_.setUpdateListener(
      [this](const std::string& snapshot) { platform_.runScript(storeUpdateScript(snapshot)); });
}

PageResponse DesktopApp::answerPage(std::string_view url) {
  return answerPageRequest(context_.assets, url, appOrigin);
}

bool DesktopApp::invoke(const EndpointMessage& message, const CallSender& sender,
                        std::function<void(InvokeReply)> answer) {
  return bridge_.handle(message, sender, std::move(answer));
}

void DesktopApp::closeRequested() {
  // A close request while the question is up is dropped, so at most one question shows at a time.
  if (asking_) return;
  if (!store_.hasUnsavedCards()) {
    platform_.closeWindow();
    return;
  }
  asking_ = true;
  spawn(askBeforeClosing());
}

Task<void> DesktopApp::askBeforeClosing() {
  Task<bool> asking = platform_.services().askYesNo(
      "Some cards have unsaved changes. Close the editor and discard them?", {"Unsaved changes", "warning"});
  bool close = false;
  try {
    close = co_await std::move(asking);
  } catch (...) {
    close = false;  // a question that cannot be shown keeps the work
  }
  // Cleared in both outcomes, so a later close request asks again.
  asking_ = false;
  if (close) platform_.closeWindow();
}

}  // namespace vorp
