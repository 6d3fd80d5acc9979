// The program's own settings.
#include "host/config/app_context.h"

#include "host/config/app_origin.h"
#include "host/page/page_assets.h"
#include "host/services/app_identifier.h"

namespace vorp {

AppContext buildAppContext() {
  AppIdentity identity;
  identity.identifier = kAppIdentifier;
  WindowConfig window{std::string(kMainWindowLabel),
                      "Vorped Card Library Manager",
                      std::string(appOrigin) + "/index.html",
                      1400,
                      900,
                      false};
  return AppContext{std::move(identity), std::move(window), grantedPermissions(), pageAssets()};
}

}  // namespace vorp
