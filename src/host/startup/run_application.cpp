// Start-up in order: the per-run key and the bridge script, the services, the context built on a thread
// with an 8 MiB stack, then the window and its event loop.
#include "host/startup/run_application.h"

#include <pthread.h>

#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

#include "base/errors.h"
#include "host/access/invoke_key.h"
#include "host/bridge/bridge_script.h"
#include "host/bridge/os_facts.h"
#include "host/config/app_context.h"
#include "host/services/user_folders.h"
#include "host/startup/desktop_app.h"
#include "host/startup/glib_executor.h"
#include "host/window/desktop_platform.h"

namespace vorp {
namespace {

constexpr std::size_t kContextStack = 8 * 1024 * 1024;

struct ContextBuild {
  std::optional<AppContext> context;
  std::string failure;
};

// Builds the context on its own thread and waits for it; exits with 101 when that fails.
AppContext buildContextOnLargeStack() {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStack);
  ContextBuild build;
  pthread_t thread;
  int error = pthread_create(
      &thread, &attributes,
      [](void* data) -> void* {
        auto* build = static_cast<ContextBuild*>(data);
        pthread_setname_np(pthread_self(), "app-context");
        try {
          build->context.emplace(buildAppContext());
        } catch (const std::exception& failure) {
          build->failure = failure.what();
        }
        return nullptr;
      },
      &build);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::cerr << "fatal error: unable to create thread with 8MiB stack: " << std::strerror(error) << "\n";
    std::exit(kStartFailureExitCode);
  }
  pthread_join(thread, nullptr);
  if (!build.context) {
    std::cerr << "the generated application context failed during its creation: " << build.failure << "\n";
    std::exit(kStartFailureExitCode);
  }
  return std::move(*build.context);
}

// The view's profile: per user, kept between runs.
WebViewConfig webViewConfig(const AppContext& context, std::string bridge, bool automation) {
  std::optional<std::string> home = userHomeFolder();
  std::string dataHome = userDataHome(home).value_or("/tmp");
  const char* cacheHome = std::getenv("XDG_CACHE_HOME");
  std::string cache = cacheHome && cacheHome[0] == '/' ? cacheHome : home.value_or("/tmp") + "/.cache";
  return {std::move(bridge), dataHome + "/" + context.identity.identifier + "/webview",
          cache + "/" + context.identity.identifier + "/webview", automation};
}

}  // namespace

int runApplication(bool automation) {
  std::string invokeKey;
  std::string bridge;
  try {
    invokeKey = drawInvokeKey();
    bridge = bridgeScript(invokeKey, osFactsJson(currentOsFacts()));
  } catch (const std::exception& failure) {
    std::cerr << "error while running application: " << failure.what() << "\n";
    return kStartFailureExitCode;
  }
  AppContext context = buildContextOnLargeStack();

  std::unique_ptr<GLibLoopExecutor> executor;
  std::unique_ptr<DesktopPlatform> platform;
  try {
    executor = std::make_unique<GLibLoopExecutor>();
    platform = createDesktopPlatform(*executor);
  } catch (const std::exception& failure) {
    std::cerr << "error while running application: " << failure.what() << "\n";
    return kStartFailureExitCode;
  }
  std::unique_ptr<DesktopApp> app;
  try {
    app = std::make_unique<DesktopApp>(context, *platform, *executor, std::move(invokeKey));
    platform->openWindow(context, webViewConfig(context, std::move(bridge), automation), *app);
  } catch (const std::exception& failure) {
    std::cerr << "Failed to setup app: " << failure.what() << "\n";
    return kStartFailureExitCode;
  }
  int code = platform->run();
  // The store's pending work belongs to the loop, which no longer runs: nothing of it is resumed now.
  platform.reset();
  return code;
}

int hostMain(int argc, char** argv) {
  // The one argument: let a WebDriver session drive the window (end-to-end tests).
  bool automation = argc > 1 && std::string_view(argv[1]) == "--automation";
  return runApplication(automation);
}

}  // namespace vorp
