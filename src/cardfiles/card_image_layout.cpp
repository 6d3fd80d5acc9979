/*
 * Builds a card image header in memory together with the slot that each sample's frames take in
 * the data block. HeaderWriter appends little-endian fields to a byte vector. layoutCardImage
 * writes the magic, card ID, name and waveform count; then, for each waveform, its name and sample
 * count, with a fixed record for each sample. A running frame counter gives each sample its base,
 * and its stored frames and pad follow. Counts and block size are checked against their field
 * widths, so an oversized card throws before anything is written.
 */
#include "cardfiles/card_image_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "base/errors.h"
#include "cardfiles/card_image_fields.h"
#include "cardfiles/card_text.h"
#include "cardfiles/library_entry.h"

namespace vorp {
namespace {

// Block positions are written as 32-bit fields, so the block may hold at most the largest 32-bit
// value in frames.
constexpr std::size_t maxBlockFrames = std::numeric_limits<std::uint32_t>::max();

class HeaderWriter {
 public:
  void bytes(std::span<const std::uint8_t> data) { out_.insert(out_.end(), data.begin(), data.end()); }
  void u8(std::uint8_t value) { out_.push_back(value); }
  void u16(std::uint16_t value) {
    out_.push_back(static_cast<std::uint8_t>(value));
    out_.push_back(static_cast<std::uint8_t>(value >> 8));
  }
  void u32(std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  // The double's bit pattern is written as eight little-endian bytes.
  void f64(double value) { u64(std::bit_cast<std::uint64_t>(value)); }
  // A length-prefixed text; a text longer than its length field can count is refused.
  void text(std::string_view value, const std::string& tooLongMessage) {
    auto encoded = cardTextBytes(value);
    if (encoded.size() > std::numeric_limits<std::uint16_t>::max()) throw VorpError(tooLongMessage);
    u16(static_cast<std::uint16_t>(encoded.size()));
    bytes(encoded);
  }
  Bytes take() { return std::move(out_); }

 private:
  void u64(std::uint64_t value) {
    for (int shift = 0; shift < 64; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }
  Bytes out_;
};

// `end` as a count of whole frames; nothing for an end that is not above 0.
std::size_t storedFrameCount(double end) {
  // Written as !(end > 0) so that a NaN end, which fails every comparison, also stores no frames;
  // an end of 10.7 stores 10.
  if (!(end > 0)) return 0;
  if (end > static_cast<double>(maxBlockFrames)) throw VorpError("Too much sample data for a card image");
  return static_cast<std::size_t>(end);
}

void writeSampleRecord(HeaderWriter& out, const Sample& sample, const SamplePositions& positions) {
  out.f64(sample.rate);
  out.u8(wrapToField<std::uint8_t>(sample.volume));
  out.u16(static_cast<std::uint16_t>(wrapToInt16(sample.detune)));
  out.u8(wrapToField<std::uint8_t>(sample.key));
  out.u8(wrapToField<std::uint8_t>(sample.highKey));
  out.u8(wrapToField<std::uint8_t>(sample.loopMode));
  out.u32(wrapToField<std::uint32_t>(positions.loopStart));
  out.u32(wrapToField<std::uint32_t>(positions.loopEnd));
  out.u32(wrapToField<std::uint32_t>(positions.start));
  out.u32(wrapToField<std::uint32_t>(positions.end));
}

}  // namespace

CardImageLayout layoutCardImage(const Card& card) {
  CardImageLayout layout;
  HeaderWriter out;
  out.bytes(std::span(reinterpret_cast<const std::uint8_t*>(cardImageMagic.data()), cardImageMagic.size()));
  out.u16(wrapToField<std::uint16_t>(card.ID));
  out.text(card.name, "Card name is too long for a card image");
  if (card.waveforms.size() > std::numeric_limits<std::uint16_t>::max())
    throw VorpError("Too many waveforms for a card image");
  out.u16(static_cast<std::uint16_t>(card.waveforms.size()));

  std::size_t nextFrame = 0;
  for (const Waveform& waveform : card.waveforms) {
    out.text(waveform.name, "Waveform name is too long for a card image: " + waveform.name);
    if (waveform.samples.size() > std::numeric_limits<std::uint8_t>::max())
      throw VorpError("Too many samples in waveform for a card image: " + waveform.name);
    out.u8(static_cast<std::uint8_t>(waveform.samples.size()));
    for (const Sample& sample : waveform.samples) {
      SampleSlot slot{storedFrameCount(sample.end), {}};
      double base = static_cast<double>(nextFrame);
      // Positions use the unrounded end and loop points offset by base: with a first sample of end
      // 100, the next sample's base is 104 (100 frames plus 4 pad), so an end of 50 is written as
      // 154.
      slot.positions = {base, base + sample.end, base + sample.loopStart, base + sample.loopEnd};
      nextFrame += slot.frameCount + samplePadFrames;
      if (nextFrame > maxBlockFrames) throw VorpError("Too much sample data for a card image");
      writeSampleRecord(out, sample, slot.positions);
      layout.slots.push_back(slot);
    }
  }
  layout.header = out.take();
  return layout;
}

}  // namespace vorp
