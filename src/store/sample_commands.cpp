// Sample commands: loading an audio file as a new sample, deleting samples, the field setters with their
// position limits, and keeping a waveform's samples in top-key order.
#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "import/audio_file.h"
#include "model/notes.h"
#include "store/app_store.h"
#include "store/key_guess.h"

namespace vorp {

namespace {

const MessageBoxOptions errorBox{"Error", "error"};

// Ascending top keys; a key that is not a number goes last, so the order stays a strict weak one.
bool lowerHighKey(const Sample& a, const Sample& b) {
  // A NaN key is never lower, and every number is lower than a NaN key. Two NaN keys compare
  // equal, which keeps the order a strict weak one.
  if (std::isnan(a.highKey)) return false;
  if (std::isnan(b.highKey)) return true;
  return a.highKey < b.highKey;
}

void sortByHighKey(Waveform& waveform) {
  // The sort is stable, so samples with equal top keys keep their relative order when the samples
  // are sorted again.
  std::stable_sort(waveform.samples.begin(), waveform.samples.end(), lowerHighKey);
}

const FileFilter audioFiles{"Audio files", {"wav", "flac"}};

// Returns null when no waveform has the id. The pointer is good only until the card's list of
// waveforms changes.
Waveform* findWaveform(Card& card, std::uint64_t id) {
  auto found = std::find_if(card.waveforms.begin(), card.waveforms.end(),
                            [id](const Waveform& waveform) { return waveform.id == id; });
  return found == card.waveforms.end() ? nullptr : &*found;
}

}  // namespace

Task<void> AppStore::loadSample() {
  auto* waveform = selectedWaveform();
  if (!waveform) co_return;
  // The sample goes to the waveform selected now, whatever the user selects while it decodes.
  auto card = cards_[selectedCardIndex_];
  // The waveform is kept by its id, not by a pointer. The card's shared pointer keeps the card
  // alive across the awaits, even if it is closed meanwhile.
  auto waveformId = waveform->id;

  Task<std::optional<std::string>> choosing = chooseFileToLoad("SamplePath", audioFiles, "audio file");
  auto chosen = co_await std::move(choosing);
  if (!chosen) co_return;
  auto path = std::move(*chosen);

  std::exception_ptr failure;
  try {
    auto decoded = co_await loadAudioFile(services_, path);
    Sample sample;
    sample.name = fileStem(path).value_or("Unnamed");
    sample.data = decoded.data;
    sample.source = SampleSource::audio(path);
    // The end is exclusive, so setting it to the frame count makes the sample and its loop cover
    // every frame.
    sample.end = static_cast<double>(sample.frames());
    sample.loopEnd = sample.end;
    sample.rate = decoded.rate;
    sample.key = guessKeyFromPath(path);
    // The top key starts at the guessed key, so the new sample spans that one key.
    sample.highKey = sample.key;

    // The waveform is looked up again by id after the decode, since the card may have been closed,
    // or the waveform deleted or moved, meanwhile.
    auto* target = isOpen(card.get()) ? findWaveform(*card, waveformId) : nullptr;
    if (!target)
      throw VorpError("The waveform for this sample was closed or deleted while the file was read");
    adopt(sample);
    target->samples.push_back(std::move(sample));
    // sortSamples works only on the selected waveform. So only there is the new sample selected
    // and followed to its sorted place; another waveform is just sorted.
    if (target == selectedWaveform()) {
      selectedSampleIndex_ = static_cast<int>(target->samples.size()) - 1;
      sortSamples(target->samples.size() - 1);
    } else {
      sortByHighKey(*target);
    }
    markModified(*card);
  } catch (...) {
    failure = std::current_exception();
  }
  // The message is shown after the handler, because co_await may not appear inside a catch block.
  if (failure) co_await services_.showMessage("Error loading audio file: " + failureText(failure), errorBox);
}

// Sorts the samples, then selects the sample that was at the index, found again by its id.
// Example: with top keys 40, 60 and 80, the first is set to 70; the order becomes 60, 70, 80 and
// the selected index is 1.
void AppStore::sortSamples(std::size_t index) {
  auto* waveform = selectedWaveform();
  if (!waveform) return;
  auto id = waveform->samples.at(index).id;
  sortByHighKey(*waveform);
  auto moved = std::find_if(waveform->samples.begin(), waveform->samples.end(),
                            [id](const Sample& sample) { return sample.id == id; });
  selectedSampleIndex_ = static_cast<int>(moved - waveform->samples.begin());
  changed();
}

void AppStore::deleteSample(std::size_t index) {
  auto* waveform = selectedWaveform();
  if (!waveform) return;
  waveform->samples.erase(waveform->samples.begin() + static_cast<std::ptrdiff_t>(index));
  markModified(*selectedCard());
}

double AppStore::clampSamplePosition(std::size_t index, double value, bool isEnd) const {
  auto* waveform = selectedWaveform();
  if (!waveform) return value;
  // Ends are exclusive, so they may stand on the frame count; starts must name a frame.
  auto frames = static_cast<double>(waveform->samples.at(index).frames());
  // Values are rounded to whole frames. Example with 100 frames: a start of 150.4 becomes 99, an
  // end of 150.4 becomes 100, and -3 becomes 0. With no frames, every position becomes 0.
  auto last = isEnd ? frames : std::max(frames - 1, 0.0);
  return std::clamp(std::round(value), 0.0, last);
}

void AppStore::setSampleField(std::string_view action, std::size_t index, double value) {
  auto* waveform = selectedWaveform();
  if (!waveform) return;
  auto& sample = waveform->samples.at(index);
  if (action == "setSampleStart") {
    sample.start = clampSamplePosition(index, value, false);
  } else if (action == "setSampleEnd") {
    sample.end = clampSamplePosition(index, value, true);
  } else if (action == "setSampleLoopStart") {
    sample.loopStart = clampSamplePosition(index, value, false);
  } else if (action == "setSampleLoopEnd") {
    sample.loopEnd = clampSamplePosition(index, value, true);
  } else if (action == "setSampleLoopMode") {
    // Loop mode, volume, detune and key are stored as given, with no clamping.
    sample.loopMode = value;
  } else if (action == "setSampleVolume") {
    sample.volume = value;
  } else if (action == "setSampleDetune") {
    sample.detune = value;
  } else if (action == "setSampleKey") {
    sample.key = value;
  } else if (action == "setSampleHighKey") {
    sample.highKey = value;
    sortSamples(index);
  }
  markModified(*selectedCard());
}

}  // namespace vorp
