// The one small interface between the program and its window system: one window with a web view that shows
// the page, its event loop, and the native dialogs. Each backend lives in a folder of its own (window/gtk/).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/executor.h"
#include "host/access/access_check.h"
#include "host/bridge/bridge_protocol.h"
#include "host/config/app_context.h"
#include "host/page/page_requests.h"
#include "platform/host_services.h"

namespace vorp {

// What the window asks of the program.
class WindowEvents {
 public:
  virtual ~WindowEvents() = default;
  virtual PageResponse answerPage(std::string_view url) = 0;
  // A request to the command endpoint. Returns false when the call is dropped and `answer` will never be
  // called.
  virtual bool invoke(const EndpointMessage& message, const CallSender& sender,
                      std::function<void(InvokeReply)> answer) = 0;
  // The user asked to close the window; the program closes it with closeWindow() or keeps it open.
  virtual void closeRequested() = 0;
};

struct WebViewConfig {
  std::string bridgeScript;   // run at document start in the page's origin only
  std::string profileFolder;  // persistent data of the view (local storage)
  std::string cacheFolder;
  bool automation = false;  // let a WebDriver session drive the view
};

class DesktopPlatform {
 public:
  virtual ~DesktopPlatform() = default;

  // The file, folder, path and log services with this platform's dialogs and boxes.
  virtual HostServices& services() = 0;

  // Creates the window and starts loading its page; throws on failure.
  virtual void openWindow(const AppContext& context, const WebViewConfig& view, WindowEvents& events) = 0;
  virtual void runScript(const std::string& script) = 0;
  virtual void closeWindow() = 0;

  // Runs the event loop until the window has closed: 0, or 101 when the web view failed.
  virtual int run() = 0;
};

// Throws when the window system cannot be reached.
std::unique_ptr<DesktopPlatform> createDesktopPlatform(Executor& executor);

}  // namespace vorp
