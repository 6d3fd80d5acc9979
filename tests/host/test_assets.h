// The small table generated from tests/host/assets at build time.
#pragma once

#include "host/page/asset_table.h"

namespace vorp {

const AssetTable& testAssets();

}  // namespace vorp
