// Walking the RIFF chunk tree of a SoundFont bank over bounds-checked readers, one per list.
#include "import/sf2_chunks.h"

#include <string>
#include <vector>

#include "base/byte_reader.h"
#include "base/errors.h"

namespace vorp {
namespace {

void checkMagic(std::span<const std::uint8_t> bytes) {
  auto hasText = [&](std::size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() &&
           std::equal(text.begin(), text.end(), bytes.begin() + offset);
  };
  if (!hasText(0, "RIFF")) throw VorpError("Invalid SF2 file (missing RIFF magic number)");
  if (!hasText(8, "sfbk")) throw VorpError("Invalid SF2 file (missing sfbk magic number)");
}

void note(std::optional<Sf2ChunkBody>& first, Sf2ChunkBody body) {
  if (!first) first = body;
}

// One list being walked: its own reader, so no chunk in it can pass its end, and its place in the file.
struct List {
  ByteReader reader;
  std::size_t base;
};

}  // namespace

Sf2Chunks walkSf2Chunks(std::span<const std::uint8_t> bytes) {
  checkMagic(bytes);
  Sf2Chunks chunks;
  std::vector<List> lists;
  lists.push_back({ByteReader(bytes, "Invalid SF2 file (chunk runs past the end of the file)"), 0});
  while (!lists.empty()) {
    auto& list = lists.back();
    if (list.reader.atEnd()) {
      lists.pop_back();
      continue;
    }
    auto id = list.reader.fourcc();
    auto size = list.reader.u32le();
    Sf2ChunkBody body{list.base + list.reader.offset(), size};
    auto content = list.reader.take(size);
    if (id == "RIFF" || id == "LIST") {
      ByteReader chunk(content, "Invalid SF2 file (" + id + " chunk too short for its type)");
      chunk.skip(4);
      lists.push_back({ByteReader(chunk.take(chunk.remaining()),
                                  "Invalid SF2 file (chunk runs past the end of its list)"),
                       body.offset + 4});
    } else if (id == "inst") {
      note(chunks.inst, body);
    } else if (id == "ibag") {
      note(chunks.ibag, body);
    } else if (id == "igen") {
      note(chunks.igen, body);
    } else if (id == "shdr") {
      note(chunks.shdr, body);
    } else if (id == "smpl") {
      note(chunks.smpl, body);
    }
  }
  return chunks;
}

}  // namespace vorp
