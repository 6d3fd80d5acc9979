// Applying a SoundFont zone's generators in file order to make the sample the zone describes.
#include "import/sf2_zones.h"

#include <cmath>
#include <optional>

#include "base/errors.h"

namespace vorp {
namespace {

namespace op {
// Generator operator numbers the zone reader acts on; any other operator falls to the default case
// and is ignored.
constexpr std::uint16_t startOffset = 0;
constexpr std::uint16_t endOffset = 1;
constexpr std::uint16_t loopStartOffset = 2;
constexpr std::uint16_t loopEndOffset = 3;
constexpr std::uint16_t keyRange = 43;
constexpr std::uint16_t keyNumber = 46;
constexpr std::uint16_t coarseTune = 51;
constexpr std::uint16_t fineTune = 52;
constexpr std::uint16_t sampleID = 53;
constexpr std::uint16_t sampleModes = 54;
constexpr std::uint16_t overridingRootKey = 58;
}  // namespace op

// State gathered while one zone's generators apply in file order: a later generator of the same
// operator overwrites an earlier one. The root key and tuning are kept aside and combined only
// after the last generator, so they hold whatever order the sample ID came in.
struct ZoneState {
  Sf2Zone zone;
  std::optional<std::size_t> header;
  bool dropped = false;
  std::optional<double> overridingRootKey;
  std::optional<double> keyNumber;
  double headerPitch = 0;
  double coarseTune = 0;
  double fineTune = 0;
};

// Header positions are added relative to the header's start, so offset generators applied before
// or after the sample ID add up. Example: start 1000, loopStart 1500, end 3000 add 500 to
// loopStart and 2000 to end, while sample.start keeps only its offsets.
void applySampleHeader(ZoneState& state, const Sf2Records& records, std::int16_t amount) {
  if (amount < 0 || static_cast<std::size_t>(amount) >= records.headers.size())
    throw VorpError("Invalid SF2 file (sample ID " + std::to_string(amount) + " names no sample header)");
  const auto& header = records.headers[static_cast<std::size_t>(amount)];
  auto& sample = state.zone.sample;
  state.header = static_cast<std::size_t>(amount);
  state.headerPitch = header.originalPitch;
  sample.key = header.originalPitch;
  sample.name = header.name;
  // The pitch correction is in cents: a correction of -100 turns a rate of 44100 into 44100 /
  // 2^(1/12), about 41624.
  sample.rate = header.sampleRate * std::pow(2.0, header.pitchCorrection / 1200.0);
  double start = header.start;
  sample.loopStart += header.loopStart - start;
  sample.loopEnd += header.loopEnd - start;
  sample.end += header.end - start;
  if (sample.loopEnd > sample.end) sample.loopEnd = sample.end;
  // The header is still recorded, but readSf2Zones skips a zone marked dropped.
  if (header.originalPitch > 127) state.dropped = true;
}

void applyGenerator(ZoneState& state, const Sf2Records& records, const Sf2Generator& generator) {
  auto& sample = state.zone.sample;
  double amount = generator.amount;
  switch (generator.op) {
    case op::startOffset:
      sample.start += amount;
      break;
    case op::endOffset:
      sample.end += amount;
      break;
    case op::loopStartOffset:
      sample.loopStart += amount;
      break;
    case op::loopEndOffset:
      sample.loopEnd += amount;
      break;
    case op::keyRange:
      // The high byte of the amount gives the top key and the low byte the low key: an amount of
      // 0x4824 gives highKey 72 and lowKey 36.
      sample.highKey = generator.amount >> 8;
      state.zone.lowKey = generator.amount & 0xFF;
      break;
    case op::keyNumber:
      state.keyNumber = amount;
      break;
    case op::coarseTune:
      state.coarseTune = amount;
      break;
    case op::fineTune:
      state.fineTune = amount;
      break;
    case op::sampleID:
      applySampleHeader(state, records, generator.amount);
      break;
    case op::sampleModes:
      // Sample modes 1 and 3 give loop mode 2; every other value gives 0.
      sample.loopMode = generator.amount == 1 || generator.amount == 3 ? 2 : 0;
      break;
    case op::overridingRootKey:
      state.overridingRootKey = amount;
      break;
    default:
      break;
  }
}

std::string instrumentLabel(const Sf2Records& records, std::size_t instrument) {
  return "instrument " + std::to_string(instrument) + " \"" + records.instruments[instrument].name + "\"";
}

}  // namespace

// The instrument's zones end at the next instrument record's bag index, so `instrument + 1` must
// be a valid index into the instrument records.
std::vector<Sf2Zone> readSf2Zones(const Sf2Records& records, std::size_t instrument) {
  // Indexes that go backwards would let instruments share zones and zones share generators, and reading
  // them would take time quadratic in the bank's size; such a bank is refused.
  std::size_t firstBag = records.instruments[instrument].bagIndex;
  std::size_t endBag = records.instruments[instrument + 1].bagIndex;
  if (endBag < firstBag)
    throw VorpError("Invalid SF2 file (" + instrumentLabel(records, instrument) +
                    " ends before its first zone)");

  std::vector<Sf2Zone> zones;
  for (std::size_t bag = firstBag; bag < endBag; ++bag) {
    // A zone's generators end at the next bag's generator index, so the bag after this one must
    // exist.
    if (bag + 1 >= records.bags.size())
      throw VorpError("Invalid SF2 file (" + instrumentLabel(records, instrument) +
                      " names zones past the end of the ibag records)");
    std::size_t firstGenerator = records.bags[bag].generatorIndex;
    std::size_t endGenerator = records.bags[bag + 1].generatorIndex;
    if (endGenerator < firstGenerator)
      throw VorpError("Invalid SF2 file (a zone of " + instrumentLabel(records, instrument) +
                      " ends before its first generator)");
    // An empty generator range passes even when its index lies past the generator list, since
    // nothing is read from it.
    if (endGenerator > firstGenerator && endGenerator > records.generators.size())
      throw VorpError("Invalid SF2 file (a zone of " + instrumentLabel(records, instrument) +
                      " names generators past the end of the igen records)");

    ZoneState state;
    for (std::size_t g = firstGenerator; g < endGenerator; ++g)
      applyGenerator(state, records, records.generators[g]);
    // A zone whose generators name no sample header, or whose header pitch is above 127, makes no
    // sample.
    if (!state.header || state.dropped) continue;

    auto& sample = state.zone.sample;
    // The root key is the overriding root key if given, else the key number, else the original
    // pitch of the last sample header applied.
    sample.key = state.overridingRootKey.value_or(state.keyNumber.value_or(state.headerPitch));
    // Coarse tune is in semitones and fine tune in cents: coarse 12 doubles the rate, and fine 100
    // is the same as coarse 1.
    sample.rate *= std::pow(2.0, state.coarseTune / 12.0);
    sample.rate *= std::pow(2.0, state.fineTune / 1200.0);
    state.zone.header = *state.header;
    zones.push_back(std::move(state.zone));
  }
  return zones;
}

}  // namespace vorp
