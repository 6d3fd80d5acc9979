#include "cardfiles/card_image.h"

#include <vector>

#include "base/errors.h"
#include "cardfiles/card_image_layout.h"
#include "cardfiles/image_buffer.h"
#include "cardfiles/sample_packing.h"

namespace vorp {
namespace {

// The image always lands directly inside the folder: a name that could reach another folder is refused.
std::string cardImageFileName(const std::string& cardName) {
  if (cardName.find_first_of("/\\") != std::string::npos)
    throw VorpError("Card name must not contain \"/\" or \"\\\": " + cardName);
  return cardName + std::string(cardImageExtension);
}

Task<std::string> cardImagePath(HostServices& services, const std::string& cardName, std::string folder) {
  std::vector<std::string> parts = {std::move(folder), cardImageFileName(cardName)};
  co_return co_await services.joinPath(std::move(parts));
}

}  // namespace

Task<void> writeCardImage(HostServices& services, Card card, std::string folder) {
  std::string path = co_await cardImagePath(services, card.name, std::move(folder));
  CardImageLayout layout = layoutCardImage(card);
  Bytes image = emptyImageBuffer(layout.fileSize());
  image.insert(image.end(), layout.header.begin(), layout.header.end());
  co_await packSampleData(services, card, layout, image);
  co_await services.writeFileBytes(std::move(path), std::move(image));
}

Task<bool> cardImageExists(HostServices& services, Card card, std::string folder) {
  std::string path = co_await cardImagePath(services, card.name, std::move(folder));
  co_return co_await services.fileExists(std::move(path));
}

}  // namespace vorp
