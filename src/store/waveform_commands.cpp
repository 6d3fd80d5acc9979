// Waveform commands: importing waveforms from a multisample file through the import dialog, and adding,
// renaming, moving and deleting the selected card's waveforms.
#include <chrono>

#include "base/errors.h"
#include "import/multisample_file.h"
#include "store/app_store.h"

namespace vorp {

namespace {

// The box shown when loading a multisample file fails.
const MessageBoxOptions errorBox{"Error", "error"};

// The filter for the file dialog in loadWaveform: the sfz and sf2 extensions.
const FileFilter multisampleFiles{"Multisample files", {"sfz", "sf2"}};

}  // namespace

// Does nothing without a selected card, and nothing when the dialog is cancelled or fails. The
// chosen folder is remembered under "WaveformPath".
Task<void> AppStore::loadWaveform() {
  if (!selectedCard()) co_return;
  Task<std::optional<std::string>> choosing =
      chooseFileToLoad("WaveformPath", multisampleFiles, "multisample");
  auto chosen = co_await std::move(choosing);
  if (!chosen) co_return;
  auto path = std::move(*chosen);

  loadedWaveforms_.reset();
  // Bumping the generation makes an importLoadedWaveforms that is still sleeping find a changed
  // generation and stop.
  ++loadedWaveformsGeneration_;
  importWaveformsState_ = ImportWaveformsState::loading;
  changed();
  // C++ forbids co_await inside a catch handler, so the failure is kept here and reported after
  // the try block.
  std::exception_ptr failure;
  try {
    auto waveforms = co_await loadMultisampleFile(services_, path);
    // The loaded waveforms get fresh ids now, and they keep those ids if they are imported later.
    for (auto& waveform : waveforms) adopt(waveform);
    loadedWaveforms_ = std::move(waveforms);
    // Bumped again, so an import started against the earlier, cleared list cannot go on.
    ++loadedWaveformsGeneration_;
    importWaveformsState_ = ImportWaveformsState::selection;
    if (auto* card = selectedCard()) card->isModified = true;
    changed();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  loadedWaveforms_.reset();
  importWaveformsState_ = ImportWaveformsState::idle;
  changed();
  // The error message comes after the state is reset, so the dialog is already idle while the box
  // is open.
  co_await services_.showMessage("Error loading sfz file: " + failureText(failure), errorBox);
}

// indexes are positions in the loaded list. Positions past its end match nothing, because the loop
// walks the loaded list.
Task<void> AppStore::importLoadedWaveforms(std::set<std::size_t> indexes) {
  if (!selectedCard() || !loadedWaveforms_) co_return;
  importWaveformsState_ = ImportWaveformsState::importing;
  changed();
  auto generation = loadedWaveformsGeneration_;
  // The dialog shows its importing view first; what happened meanwhile is tested again.
  co_await sleepFor(executor_, std::chrono::milliseconds(10));
  // A cancel or a new load during the sleep changed the generation, so nothing is imported.
  if (generation != loadedWaveformsGeneration_) co_return;
  if (auto* card = selectedCard(); card && loadedWaveforms_) {
    for (std::size_t i = 0; i < loadedWaveforms_->size(); ++i)
      if (indexes.contains(i)) card->waveforms.push_back(std::move((*loadedWaveforms_)[i]));
    // Selects the card's first waveform, not the first imported one, and resets the sample to 0,
    // or to -1 when that waveform has no samples.
    selectWaveform(0);
    markModified(*card);
  }
  // Clears the moved-from list and returns the dialog to idle.
  cancelImportWaveforms();
}

// Also stops a pending import, through the generation.
void AppStore::cancelImportWaveforms() {
  loadedWaveforms_.reset();
  ++loadedWaveformsGeneration_;
  importWaveformsState_ = ImportWaveformsState::idle;
  changed();
}

void AppStore::newWaveform() {
  auto* card = selectedCard();
  if (!card) return;
  Waveform waveform;
  waveform.name = "New Waveform";
  adopt(waveform);
  card->waveforms.push_back(std::move(waveform));
  // The new waveform becomes the selected one. The sample index is left as it was.
  selectedWaveformIndex_ = static_cast<int>(card->waveforms.size()) - 1;
  markModified(*card);
}

void AppStore::renameWaveform(std::size_t index, std::string name) {
  auto* card = selectedCard();
  if (!card) return;
  card->waveforms.at(index).name = std::move(name);
  markModified(*card);
}

// to is a position in the list after the removal. For A B C, moving from 0 to 2 gives B C A, and
// the selection follows the moved waveform.
void AppStore::moveWaveform(std::size_t from, std::size_t to) {
  auto* card = selectedCard();
  if (!card) return;
  auto& waveforms = card->waveforms;
  auto moving = std::move(waveforms.at(from));
  waveforms.erase(waveforms.begin() + static_cast<std::ptrdiff_t>(from));
  waveforms.insert(waveforms.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
  selectedWaveformIndex_ = static_cast<int>(to);
  // Moving a waveform onto its own place does not mark the card modified.
  if (from != to) card->isModified = true;
  changed();
}

void AppStore::deleteWaveform(std::size_t index) {
  auto* card = selectedCard();
  if (!card) return;
  card->waveforms.erase(card->waveforms.begin() + static_cast<std::ptrdiff_t>(index));
  // A selection at or after the deleted position moves down one. Selected 2 with 0 deleted becomes
  // 1; selected 0 with 0 deleted becomes -1, meaning none.
  if (selectedWaveformIndex_ >= static_cast<int>(index)) {
    --selectedWaveformIndex_;
    if (selectedWaveformIndex_ < 0) selectedWaveformIndex_ = -1;
  }
  markModified(*card);
}

}  // namespace vorp
