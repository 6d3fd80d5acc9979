/*
 * Writes a card image into a folder through the host services. The path is built from the card's
 * name and the layout is computed whole; then a file write is started, the data is written, and
 * the write is either finished or abandoned. cardImageExists uses the same path rule.
 */
#include "cardfiles/card_image.h"

#include <exception>
#include <memory>
#include <vector>

#include "base/errors.h"
#include "cardfiles/card_image_layout.h"
#include "cardfiles/sample_packing.h"

namespace vorp {
namespace {

// The image always lands directly inside the folder: a name that could reach another folder is refused.
std::string cardImageFileName(const std::string& cardName) {
  // Both separators are checked on every host, so a name like "x/y" throws before any path is
  // joined.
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
  // Worked out whole first: a card that cannot be stored fails before anything is written.
  const CardImageLayout layout = layoutCardImage(card);
  Task<std::unique_ptr<FileWriting>> starting = services.startFileWrite(std::move(path));
  const std::unique_ptr<FileWriting> file = co_await std::move(starting);
  // The failure is kept outside the handler because a co_await may not appear inside a catch
  // block, and the file must be abandoned before the error is rethrown.
  std::exception_ptr failure;
  try {
    Task<void> writing = writeCardImageData(services, card, layout, *file);
    co_await std::move(writing);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Task<void> abandoning = file->abandon();
    co_await std::move(abandoning);
    std::rethrow_exception(failure);
  }
  Task<void> finishing = file->finish();
  co_await std::move(finishing);
}

Task<bool> cardImageExists(HostServices& services, Card card, std::string folder) {
  std::string path = co_await cardImagePath(services, card.name, std::move(folder));
  co_return co_await services.fileExists(std::move(path));
}

}  // namespace vorp
