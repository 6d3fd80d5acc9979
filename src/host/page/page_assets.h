// The page's own files, embedded at build time (or the placeholder page when the page was not built).
#pragma once

#include "host/page/asset_table.h"

namespace vorp {

const AssetTable& pageAssets();

}  // namespace vorp
