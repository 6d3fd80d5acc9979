// Reading the instrument, zone, generator and sample header records of a SoundFont bank.
#include "import/sf2_records.h"

#include "base/byte_reader.h"
#include "import/sf2_string.h"

namespace vorp {
namespace {

constexpr std::size_t nameSize = 20;

// Reads each record of a chunk with `read`, which takes the reader at the record's first byte. The range of
// all records is checked once: a part record at the chunk's end is read whole, over the chunk's end.
template <typename Record, typename Read>
std::vector<Record> readRecords(std::span<const std::uint8_t> bytes, const std::optional<Sf2ChunkBody>& chunk,
                                const char* kind, std::size_t recordSize, Read read) {
  std::vector<Record> records;
  if (!chunk) return records;
  std::string message = std::string("Invalid SF2 file (") + kind + " records run past the end of the file)";
  std::size_t count = (chunk->size + recordSize - 1) / recordSize;
  ByteReader reader(ByteReader(bytes, message).at(chunk->offset, count * recordSize), message);
  records.reserve(count);
  for (std::size_t i = 0; i < count; ++i) records.push_back(read(reader));
  return records;
}

}  // namespace

Sf2Records readSf2Records(std::span<const std::uint8_t> bytes, const Sf2Chunks& chunks) {
  Sf2Records records;
  records.instruments = readRecords<Sf2Instrument>(bytes, chunks.inst, "inst", 22, [](ByteReader& r) {
    auto name = readSf2String(r.take(nameSize), 0, nameSize);
    return Sf2Instrument{std::move(name), r.u16le()};
  });
  records.bags = readRecords<Sf2Bag>(bytes, chunks.ibag, "ibag", 4, [](ByteReader& r) {
    Sf2Bag bag{r.u16le()};
    r.skip(2);  // modulator index
    return bag;
  });
  records.generators = readRecords<Sf2Generator>(bytes, chunks.igen, "igen", 4, [](ByteReader& r) {
    auto op = r.u16le();
    return Sf2Generator{op, r.i16le()};
  });
  records.headers = readRecords<Sf2SampleHeader>(bytes, chunks.shdr, "shdr", 46, [](ByteReader& r) {
    Sf2SampleHeader header;
    header.name = readSf2String(r.take(nameSize), 0, nameSize);
    header.start = r.u32le();
    header.end = r.u32le();
    header.loopStart = r.u32le();
    header.loopEnd = r.u32le();
    header.sampleRate = r.u32le();
    header.originalPitch = r.u8();
    header.pitchCorrection = static_cast<std::int8_t>(r.u8());
    r.skip(4);  // sample link and type
    return header;
  });
  if (chunks.smpl) {
    ByteReader reader(bytes, "Invalid SF2 file (smpl chunk runs past the end of the file)");
    records.sampleData = reader.at(chunks.smpl->offset, chunks.smpl->size / 2 * 2);
  }
  return records;
}

}  // namespace vorp
