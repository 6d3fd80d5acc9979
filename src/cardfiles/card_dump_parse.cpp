// The layout of a card dump, read from the card view (bytes of every word exchanged) with one cursor; the
// frames come from the file's bytes as stored, through a reader of their own.
#include <algorithm>

#include "base/byte_reader.h"
#include "base/errors.h"
#include "cardfiles/byte_cursor.h"
#include "cardfiles/byte_pairs.h"
#include "cardfiles/card_dump.h"
#include "cardfiles/card_title.h"
#include "model/shared_frames.h"

namespace vorp {
namespace {

constexpr std::size_t cardIDOffset = 8;
constexpr std::size_t headerEnd = 24;  // after the card name
constexpr std::size_t waveformTableOffset = 32;
constexpr std::size_t cardNameLength = 10;
constexpr std::size_t waveformNameLength = 8;
constexpr std::size_t keyCount = 128;
constexpr double dumpSampleRate = 48000;
constexpr std::size_t maxFramesPerFileWord = 16;

struct DumpHeader {
  std::uint16_t cardID = 0;
  std::uint8_t waveformCount = 0;
  std::string name;
};

DumpHeader readDumpHeader(ByteCursor& cursor) {
  DumpHeader header;
  cursor.seek(cardIDOffset);
  header.cardID = cursor.readU16BE();
  cursor.skipBytes(3);
  header.waveformCount = cursor.readU8();
  header.name = cursor.readChars(cardNameLength);
  return header;
}

// Sample i plays up to the key below the first key mapped past it; the last reaches key 127.
double highKeyOf(std::span<const std::uint8_t> keyMap, std::size_t sampleIndex) {
  for (std::size_t key = 0; key < keyCount; ++key)
    if (keyMap[key] > sampleIndex) return static_cast<double>(key) - 1;
  return 127;
}

// The frames of all the samples of one dump. A sample's frames are the file's words as stored; samples that
// name the same range share one frame list, and all samples together may hold at most 16 times the file's
// words (each counted as often as a record names it), so that the waveform entries and records of a small
// file, all pointing at one range, cannot make a card too large to hold or to store.
class DumpFrames {
 public:
  explicit DumpFrames(std::span<const std::uint8_t> fileBytes)
      : stored_(fileBytes, std::string(truncatedCardDumpMessage)),
        budget_(fileBytes.size() / 2 * maxFramesPerFileWord) {}

  Frames of(std::size_t startOffset, std::size_t endOffset) {
    auto bytes = stored_.at(startOffset, endOffset - startOffset);
    std::size_t count = bytes.size() / 2;
    if (count > budget_)
      throw VorpError("Invalid card dump (its samples together hold more than " +
                      std::to_string(maxFramesPerFileWord) + " times the file's size)");
    budget_ -= count;
    return shared_.of(bytes);
  }

 private:
  ByteReader stored_;
  SharedFrames shared_;
  std::size_t budget_;
};

Sample readSampleRecord(ByteCursor& cursor, DumpFrames& frames, double detune) {
  Sample sample;
  sample.volume = cursor.readU8();
  sample.loopMode = cursor.readU8();
  sample.key = cursor.readU8() & 0x7F;
  cursor.skipBytes(11);
  std::size_t start = cursor.readWordAddress();
  std::size_t loopStart = cursor.readWordAddress();
  cursor.skipBytes(1);
  std::size_t loopEnd = cursor.readWordAddress();
  cursor.skipBytes(1);
  std::size_t end = cursor.readWordAddress();
  cursor.skipBytes(82);
  if (end < start) throw VorpError("Invalid card dump (a sample ends before its start)");

  sample.data = frames.of(start, end);
  sample.rate = dumpSampleRate;
  sample.detune = detune;
  sample.start = 0;
  sample.end = static_cast<double>(sample.frames());
  // Byte offsets are even, so the halves are whole frame counts; loop addresses may lie before the start.
  sample.loopStart = (static_cast<double>(loopStart) - static_cast<double>(start)) / 2;
  sample.loopEnd = (static_cast<double>(loopEnd) - static_cast<double>(start)) / 2;
  return sample;
}

Waveform readWaveformBlock(ByteCursor& cursor, DumpFrames& frames, std::size_t offset) {
  Waveform waveform;
  cursor.seek(offset);
  cursor.skipBytes(1);
  std::uint8_t sampleCount = cursor.readU8();
  waveform.name = cursor.readChars(waveformNameLength);
  cursor.skipBytes(1);
  double detune = cursor.readU8();
  cursor.skipBytes(44);
  auto keyMap = cursor.readBytes(keyCount);
  cursor.skipBytes(1298);
  for (std::size_t i = 0; i < sampleCount; ++i) {
    Sample sample = readSampleRecord(cursor, frames, detune);
    sample.highKey = highKeyOf(keyMap, i);
    waveform.samples.push_back(std::move(sample));
  }
  return waveform;
}

}  // namespace

LibraryEntry parseCardDumpHeader(std::span<const std::uint8_t> fileBytes, std::string_view path) {
  // Only the header's word pairs are exchanged: a listing reads every dump of the folder.
  auto view = swapBytePairs(fileBytes.first(std::min(fileBytes.size(), headerEnd)));
  ByteCursor cursor(view);
  DumpHeader header = readDumpHeader(cursor);
  LibraryEntry entry;
  entry.cardID = header.cardID;
  entry.cardName = cardDumpTitle(header.name, path);
  entry.numWaveforms = header.waveformCount;
  return entry;
}

Card parseCardDump(std::span<const std::uint8_t> fileBytes, std::string_view path) {
  auto view = swapBytePairs(fileBytes);
  ByteCursor cursor(view);
  DumpFrames frames(fileBytes);
  DumpHeader header = readDumpHeader(cursor);

  cursor.seek(waveformTableOffset);
  std::vector<std::size_t> blockOffsets;
  for (std::size_t i = 0; i < header.waveformCount; ++i) {
    cursor.skipBytes(1);
    blockOffsets.push_back(cursor.readWordAddress());
  }

  Card card;
  card.ID = header.cardID;
  card.name = cardDumpTitle(header.name, path);
  for (std::size_t offset : blockOffsets) card.waveforms.push_back(readWaveformBlock(cursor, frames, offset));
  return card;
}

}  // namespace vorp
