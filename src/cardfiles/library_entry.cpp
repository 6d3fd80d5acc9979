/*
 * Reads a card image's header into a LibraryEntry: the magic text, then a little-endian 16-bit
 * card ID, name length, name bytes and waveform count. Entries are then classified by their card
 * ID.
 */
#include "cardfiles/library_entry.h"

#include <algorithm>
#include <array>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "cardfiles/card_text.h"

namespace vorp {

bool LibraryEntry::canDelete() const {
  return cardID != 40 && cardID != 42;
}

bool LibraryEntry::isCard() const {
  // cardID holds a 16-bit value as a double, so exact comparison with these whole numbers is
  // sound.
  constexpr std::array<double, 9> presetROMs = {40, 551, 552, 771, 772, 773, 774, 775, 776};
  return std::ranges::find(presetROMs, cardID) == presetROMs.end();
}

LibraryEntry parseCardImageHeader(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes, "Invalid VorpAudio file (the file ends inside its header)");
  auto magic = reader.take(cardImageMagic.size());
  if (!std::equal(magic.begin(), magic.end(), cardImageMagic.begin()))
    throw VorpError("Invalid VorpAudio file");
  LibraryEntry entry;
  entry.cardID = reader.u16le();
  std::uint16_t nameLength = reader.u16le();
  // The length counts bytes, each of which cardBytesText turns into one character.
  entry.cardName = cardBytesText(reader.take(nameLength));
  entry.numWaveforms = reader.u16le();
  return entry;
}

Task<LibraryEntry> readCardImageHeader(HostServices& services, std::string path) {
  std::string filename = co_await services.baseName(path);
  // A large image is mapped, so that only the pages of its header are read.
  const FileBytes file = co_await services.mapFileBytes(path);
  LibraryEntry entry = file.read(parseCardImageHeader);
  // The parser leaves filename empty, so it is filled here from the path.
  entry.filename = std::move(filename);
  co_return entry;
}

}  // namespace vorp
