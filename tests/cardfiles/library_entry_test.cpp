// Library entries: how card IDs sort into groups and deletability, and the card-image header reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "cardfiles/library_entry.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

Bytes withMagic(std::initializer_list<std::uint8_t> rest) {
  // Sized once: growing an 8-byte vector by a list trips a false -Warray-bounds in g++ 12 at -O2.
  const std::string_view magic = "VORPSROM";
  Bytes bytes(magic.size() + rest.size());
  // The inner std::copy returns the position just past the eight magic bytes, so the rest lands
  // right after them and the vector never has to grow.
  std::copy(rest.begin(), rest.end(), std::copy(magic.begin(), magic.end(), bytes.begin()));
  return bytes;
}

// Gives the text of the error parseCardImageHeader throws for these bytes, so the tests compare
// messages rather than exception types.
std::string failureOf(const Bytes& bytes) {
  return errorMessageOf([&] { parseCardImageHeader(bytes); });
}

TEST(LibraryEntry, GroupsAndDeletionFollowTheCardID) {
  struct Case {
    double cardID;
    bool isCard;
    bool canDelete;
  };
  // Only 40 and 42 are kept from deletion, and five IDs between 551 and 776 are deletable but not
  // cards; every other ID here, the ends 0 and 65535 included, is a deletable card.
  const Case cases[] = {
      {40, false, false}, {42, true, false},  {551, false, true},  {552, false, true}, {771, false, true},
      {776, false, true}, {773, false, true}, {770, true, true},   {777, true, true},  {553, true, true},
      {0, true, true},    {1000, true, true}, {65535, true, true},
  };
  for (const Case& c : cases) {
    LibraryEntry entry{.cardID = c.cardID};
    EXPECT_EQ(entry.isCard(), c.isCard) << c.cardID;
    EXPECT_EQ(entry.canDelete(), c.canDelete) << c.cardID;
  }
}

TEST(ParseCardImageHeader, ReadsIDNameAndWaveformCount) {
  // After the magic, 0xE8 0x03 read low byte first gives 1000, 0x04 0x00 gives a name length of
  // four, the next four bytes are the name and 0x02 0x00 is the count.
  LibraryEntry entry =
      parseCardImageHeader(withMagic({0xE8, 0x03, 0x04, 0x00, 'A', 'B', 'C', 'D', 0x02, 0x00}));
  EXPECT_EQ(entry.cardID, 1000);
  EXPECT_EQ(entry.cardName, "ABCD");
  EXPECT_EQ(entry.numWaveforms, 2);
}

TEST(ParseCardImageHeader, ReadsNothingAfterTheWaveformCount) {
  // A zero name length goes straight on to the count: 0x03 0x01 is 3 + 1 × 256 = 259, and the
  // trailing 0xAA is never read.
  LibraryEntry entry = parseCardImageHeader(withMagic({0xFF, 0xFF, 0x00, 0x00, 0x03, 0x01, 0xAA}));
  EXPECT_EQ(entry.cardID, 65535);
  EXPECT_EQ(entry.cardName, "");
  EXPECT_EQ(entry.numWaveforms, 259);
}

TEST(ParseCardImageHeader, NameBytesAreLatin1) {
  // Byte 0xE9 is é in Latin-1 and comes out as its two UTF-8 bytes.
  EXPECT_EQ(parseCardImageHeader(withMagic({1, 0, 2, 0, 0xE9, 'x', 0, 0})).cardName, "\xC3\xA9x");
}

TEST(ParseCardImageHeader, RefusesAnotherMagic) {
  // Both inputs are 14 bytes, enough for a header with an empty name, so only the magic can refuse
  // them; a lowercase magic does not match.
  Bytes lower{'v', 'o', 'r', 'p', 's', 'r', 'o', 'm', 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(failureOf(lower), "Invalid VorpAudio file");
  Bytes other{'R', 'I', 'F', 'F', 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(failureOf(other), "Invalid VorpAudio file");
}

TEST(ParseCardImageHeader, FailsForAFileThatEndsInsideTheHeader) {
  const std::string truncated = "Invalid VorpAudio file (the file ends inside its header)";
  Bytes full = withMagic({0xE8, 0x03, 0x04, 0x00, 'A', 'B', 'C', 'D', 0x02, 0x00});
  // The full header is 18 bytes, and each size ends inside a different field: the magic (0, 7),
  // the ID (9), the name length (11), the name (13, 15) or the count (17).
  for (std::size_t size : {0, 7, 9, 11, 13, 15, 17}) {
    Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(failureOf(cut), truncated) << size;
  }
}

TEST(ReadCardImageHeader, NamesTheEntryAfterTheFile) {
  PlainLoop loop;
  TempDir dir;
  ScriptedServices services(loop);
  std::string path = dir.write("Strings.vorpaudio", withMagic({42, 0, 1, 0, 'S', 3, 0}));
  LibraryEntry entry = loop.run(readCardImageHeader(services, path));
  // The entry takes the file's base name, not its full path, ahead of the header's ID, name and
  // count.
  EXPECT_EQ(entry, (LibraryEntry{"Strings.vorpaudio", 42, "S", 3}));
  EXPECT_THROW(loop.run(readCardImageHeader(services, dir.file("missing.vorpaudio"))), HostFailure);
}

}  // namespace
}  // namespace vorp
