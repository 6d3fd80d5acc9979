// Fuzz target: a page request's URL through the rules that turn it into a key of the asset table.
#include "fuzz/fuzz_target.h"
#include "host/config/app_origin.h"
#include "host/page/request_path.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto url = vorp::fuzz::textOf(data, size);
  vorp::assetKey(vorp::prepareRequestPath(url, vorp::appOrigin));
  vorp::percentDecode(url);
  return 0;
}
