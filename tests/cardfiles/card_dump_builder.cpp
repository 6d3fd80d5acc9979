// Lays out the card view of a dump and exchanges its byte pairs.
#include "card_dump_builder.h"

#include <algorithm>

namespace vorp {
namespace {

// Filler for bytes the reader must skip. Because it is nonzero, a misplaced read shows up as a
// wrong value rather than zero.
constexpr std::uint8_t skipped = 0xEE;
// Bytes of a waveform block before its first sample record. The 128-byte key map at offset 56 lies
// inside it.
constexpr std::size_t blockHeaderSize = 1482;
constexpr std::size_t sampleRecordSize = 110;

class CardView {
 public:
  explicit CardView(std::size_t size) : bytes_(size, skipped) {}

  std::size_t size() const { return bytes_.size(); }
  // Where the next word-aligned region of `size` bytes goes, at the end.
  std::size_t append(std::size_t size) {
    // Rounds the current end up to an even byte, since regions are placed on word boundaries. For
    // example, a 37-byte view puts the region at 38.
    std::size_t offset = bytes_.size() + bytes_.size() % 2;
    grow(offset + size);
    return offset;
  }
  void grow(std::size_t size) {
    // Only ever enlarges, so later writes never lose earlier bytes.
    if (bytes_.size() < size) bytes_.resize(size, skipped);
  }
  void u8(std::size_t offset, std::uint8_t value) { bytes_[offset] = value; }
  void u16(std::size_t offset, std::uint16_t value) {
    // The view is big-endian: high byte first. stored() later swaps the pair.
    bytes_[offset] = static_cast<std::uint8_t>(value >> 8);
    bytes_[offset + 1] = static_cast<std::uint8_t>(value);
  }
  void address(std::size_t offset, std::uint32_t wordAddress) {
    // A 24-bit word address, high byte first. For example, 0x1A00 is written as 00 1A 00.
    for (std::size_t i = 0; i < 3; ++i)
      bytes_[offset + i] = static_cast<std::uint8_t>(wordAddress >> (16 - 8 * i));
  }
  void text(std::size_t offset, const std::string& text, std::size_t width) {
    // Text shorter than width is padded with spaces. Longer text is cut at width.
    for (std::size_t i = 0; i < width; ++i) bytes_[offset + i] = i < text.size() ? text[i] : ' ';
  }
  Bytes stored() const {
    Bytes out = bytes_;
    // An odd last byte has no partner and stays where it is.
    for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
    return out;
  }

 private:
  Bytes bytes_;
};

// The frames at a word address, big-endian in the view (so low byte first once stored).
void putFrames(CardView& view, std::uint32_t wordAddress, const std::vector<std::int16_t>& frames) {
  // An empty sample grows nothing, so its given addresses may point anywhere, even past the end.
  if (frames.empty()) return;
  // Word addresses count 16-bit words, so the byte offset is twice the address.
  std::size_t offset = 2 * static_cast<std::size_t>(wordAddress);
  view.grow(offset + 2 * frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i)
    view.u16(offset + 2 * i, static_cast<std::uint16_t>(frames[i]));
}

}  // namespace

Bytes CardDumpBuilder::bytes() const {
  std::vector<std::size_t> table = table_.value_or(std::vector<std::size_t>());
  if (!table_)
    for (std::size_t w = 0; w < waveforms_.size(); ++w) table.push_back(w);
  // 32 header bytes, then 4 bytes per table entry. Two waveforms give a 40-byte start before the
  // first block.
  CardView view(32 + 4 * table.size());
  view.u16(8, cardID_);
  // The count byte defaults to the table's length; declaredWaveformCount replaces it without
  // changing the table.
  view.u8(13, declaredCount_.value_or(static_cast<std::uint8_t>(table.size())));
  view.text(14, name_, 10);

  std::vector<std::size_t> blockOffsets;
  for (std::size_t w = 0; w < waveforms_.size(); ++w) {
    const DumpWaveform& waveform = waveforms_[w];
    // Blocks are laid out in waveform order, before any frames, each starting on a word boundary.
    std::size_t block = view.append(blockHeaderSize + sampleRecordSize * waveform.samples.size());
    view.u8(block + 1, static_cast<std::uint8_t>(waveform.samples.size()));
    view.text(block + 2, waveform.name, 8);
    view.u8(block + 11, waveform.detune);
    for (std::size_t key = 0; key < 128; ++key) view.u8(block + 56 + key, waveform.keyMap[key]);
    blockOffsets.push_back(block);
  }
  for (std::size_t entry = 0; entry < table.size(); ++entry)
    view.address(32 + 4 * entry + 1, static_cast<std::uint32_t>(blockOffsets.at(table[entry]) / 2));

  for (std::size_t w = 0; w < waveforms_.size(); ++w) {
    const auto& samples = waveforms_[w].samples;
    for (std::size_t s = 0; s < samples.size(); ++s) {
      const DumpSample& sample = samples[s];
      DumpAddresses addresses;
      if (sample.addresses) {
        addresses = *sample.addresses;
      } else {
        // append(0) gives the word-aligned end without growing it. For example, an end at byte
        // 1628 puts five frames with loop 1 to 4 at words 814, 815, 818 and 819.
        auto start = static_cast<std::uint32_t>(view.append(0) / 2);
        auto count = static_cast<std::uint32_t>(sample.frames.size());
        addresses = {start, start + sample.loopStart, start + sample.loopEnd, start + count};
      }
      // Given addresses are followed as they stand. Frames may land before the current end and
      // overwrite bytes already laid out.
      putFrames(view, addresses.start, sample.frames);
      std::size_t record = blockOffsets[w] + blockHeaderSize + sampleRecordSize * s;
      view.u8(record, sample.volume);
      view.u8(record + 1, sample.loopMode);
      view.u8(record + 2, sample.keyByte);
      // The four addresses sit at record offsets 14, 17, 21 and 25. Bytes 20 and 24 between them
      // keep the filler.
      view.address(record + 14, addresses.start);
      view.address(record + 17, addresses.loopStart);
      view.address(record + 21, addresses.loopEnd);
      view.address(record + 25, addresses.end);
    }
  }
  return view.stored();
}

Bytes dumpNamingOneRangeEverywhere() {
  // Word 0x4000 is byte 0x8000, past the one block's end at byte 29,568. The file ends at byte
  // 98,304.
  const DumpAddresses all{0x4000, 0x4000, 0x4000, 0x4000 + 32768};
  DumpWaveform waveform;
  waveform.samples.push_back({.frames = std::vector<std::int16_t>(32768, 5), .addresses = all});
  for (int i = 1; i < 255; ++i) waveform.samples.push_back({.frames = {}, .addresses = all});
  // Every one of the 255 table entries names block 0, so the header's count byte is 255.
  return CardDumpBuilder().waveform(waveform).table(std::vector<std::size_t>(255, 0)).bytes();
}

void mapKeys(std::array<std::uint8_t, 128>& keyMap, std::size_t firstKey, std::uint8_t sample) {
  // This fills from firstKey through key 127, so zones must be mapped in rising order of firstKey;
  // a later call overwrites the keys above its start.
  std::fill(keyMap.begin() + static_cast<std::ptrdiff_t>(firstKey), keyMap.end(), sample);
}

}  // namespace vorp
