// The application context: every setting of the host, fixed when the program is built, assembled once at
// start-up and read-only afterwards.
#pragma once

#include <string>

#include "host/access/permissions.h"
#include "host/page/asset_table.h"

namespace vorp {

struct AppIdentity {
  std::string productName = "vorp-card-editor";
  std::string version = "0.9.0";
  std::string identifier;
  std::string authors = "you";
  std::string description = "An editor for the sample cards of the Vorped.";
  std::string internalName = "app";
};

struct WindowConfig {
  std::string label;
  std::string title;
  std::string startUrl;  // "index.html" of the page's origin
  int width = 0;         // inner size, logical pixels
  int height = 0;
  bool resizable = false;
};

struct AppContext {
  AppIdentity identity;
  WindowConfig window;
  PermissionSet permissions;
  const AssetTable& assets;
};

AppContext buildAppContext();

}  // namespace vorp
