// The store's state: derived values, the three selection actions, stable ids, modification marks, the update
// that gathers the changes of one loop turn, and the editor settings' remembered paths.
#include <random>

#include "base/errors.h"
#include "store/app_store.h"

namespace vorp {

namespace {

// Built outside the coroutine: g++ 12 cannot keep an initializer list alive across a co_await.
OpenDialogOptions oneFileDialog(std::optional<std::string> defaultPath, const FileFilter& filter) {
  return {.multiple = false,
          .directory = false,
          .defaultPath = std::move(defaultPath),
          .filters = std::vector<FileFilter>{filter}};
}

std::function<double()> randomCardIDs() {
  auto engine = std::make_shared<std::mt19937>(std::random_device{}());
  return [engine] { return static_cast<double>(std::uniform_int_distribution<int>(1000, 65535)(*engine)); };
}

}  // namespace

AppStore::AppStore(HostServices& services, Executor& executor, StoreOptions options)
    : services_(services), executor_(executor), options_(std::move(options)) {
  if (!options_.newCardID) options_.newCardID = randomCardIDs();
  // The page starts from this state: the first update builds on it.
  updateJson();
  startBackground("start-up", initialize());
}

AppStore::~AppStore() {
  *alive_ = false;
}

Card* AppStore::selectedCard() const {
  if (selectedCardIndex_ < 0 || selectedCardIndex_ >= static_cast<int>(cards_.size())) return nullptr;
  return cards_[selectedCardIndex_].get();
}

Waveform* AppStore::selectedWaveform() const {
  auto* card = selectedCard();
  if (!card || selectedWaveformIndex_ < 0 ||
      selectedWaveformIndex_ >= static_cast<int>(card->waveforms.size()))
    return nullptr;
  return &card->waveforms[selectedWaveformIndex_];
}

Sample* AppStore::selectedSample() const {
  auto* waveform = selectedWaveform();
  if (!waveform || selectedSampleIndex_ < 0 ||
      selectedSampleIndex_ >= static_cast<int>(waveform->samples.size()))
    return nullptr;
  return &waveform->samples[selectedSampleIndex_];
}

bool AppStore::canExportSelectedCard() const {
  auto* card = selectedCard();
  return canExportSelectedCard(card && card->hasErrors());
}

bool AppStore::canExportSelectedCard(bool selectedCardHasErrors) const {
  return !couldNotLoadSettings_ && selectedCard() && !selectedCardHasErrors;
}

bool AppStore::canSaveSelectedCard() const {
  auto* card = selectedCard();
  return !couldNotLoadSettings_ && card && card->isModified;
}

bool AppStore::canSaveSelectedCardAs() const {
  return !couldNotLoadSettings_ && selectedCard();
}

bool AppStore::isSelectedCardIDReserved() const {
  auto* card = selectedCard();
  return card && card->isIDReserved();
}

bool AppStore::hasUnsavedCards() const {
  // A card whose write has not yet succeeded is not saved either.
  return running_.runsForAnyCard(CommandKind::save) ||
         std::any_of(cards_.begin(), cards_.end(), [](const CardPtr& card) { return card->isModified; });
}

std::optional<std::size_t> AppStore::indexOfCard(const Card* card) const {
  for (std::size_t i = 0; i < cards_.size(); ++i)
    if (cards_[i].get() == card) return i;
  return std::nullopt;
}

void AppStore::selectCard(int index) {
  selectedCardIndex_ = index;
  changed();
}

void AppStore::selectWaveform(int index) {
  selectedWaveformIndex_ = index;
  auto* waveform = selectedWaveform();
  selectedSampleIndex_ = waveform && !waveform->samples.empty() ? 0 : -1;
  changed();
}

void AppStore::selectSample(int index) {
  selectedSampleIndex_ = index;
  changed();
}

bool AppStore::cardHasErrors(const Card& card) const {
  if (&card == selectedCard()) {
    cardErrorsCache_.erase(card.id);
    return card.hasErrors();
  }
  auto [entry, added] = cardErrorsCache_.try_emplace(card.id, false);
  if (added) entry->second = card.hasErrors();
  return entry->second;
}

void AppStore::markModified(Card& card) {
  cardErrorsCache_.erase(card.id);
  card.isModified = true;
  changed();
}

void AppStore::adopt(Card& card) {
  card.id = nextObjectId_++;
  for (auto& waveform : card.waveforms) adopt(waveform);
}

void AppStore::adopt(Waveform& waveform) {
  waveform.id = nextObjectId_++;
  for (auto& sample : waveform.samples) adopt(sample);
}

void AppStore::adopt(Sample& sample) {
  sample.id = nextObjectId_++;
}

void AppStore::changed() {
  if (dirty_) return;
  dirty_ = true;
  ++revision_;
  executor_.post([this, alive = alive_] {
    if (*alive) flush();
  });
}

void AppStore::flush() {
  if (!dirty_) return;
  dirty_ = false;
  auto update = updateJson();
  if (updateListener_) updateListener_(update);
}

void AppStore::setUpdateListener(std::function<void(const std::string&)> listener) {
  updateListener_ = std::move(listener);
}

void AppStore::log(std::string message) const {
  spawn(services_.logInfo(std::move(message), "store"));
}

void AppStore::startBackground(std::string what, Task<void> task) {
  spawn(std::move(task), [this, alive = alive_, what = std::move(what)](std::exception_ptr failure) {
    if (*alive) log(what + " failed: " + failureText(failure));
  });
}

std::optional<RunningCommands::Claim> AppStore::claimOrRefuse(CommandKind kind, std::uint64_t card,
                                                              std::string_view action) {
  auto claim = running_.claim(kind, card);
  if (!claim) log("store|" + std::string(action) + " ignored: " + std::string(alreadyRunning(kind)));
  return claim;
}

std::optional<std::string> AppStore::defaultPath(const char* key) const {
  if (!appData_ || !appData_->is_object()) return std::nullopt;
  auto found = appData_->find(key);
  if (found == appData_->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void AppStore::rememberPath(const char* key, const std::string& path) {
  // Without loaded settings there is nothing to keep the path in, and writing would replace the user's file.
  if (!appData_ || !appData_->is_object()) return;
  // Nothing changed: the file stays as the user left it, even where it holds what this editor cannot write
  // back as it was (a number past a double's range).
  if (defaultPath(key) == path) return;
  (*appData_)[key] = path;
  startBackground("saving the editor settings", saveEditorSettings(services_, *appData_));
}

// One file of `filter` chosen where the last one under `key` was, and remembered there; none when the user
// cancels. A dialog that fails is logged and counts as cancelled.
Task<std::optional<std::string>> AppStore::chooseFileToLoad(const char* key, const FileFilter& filter,
                                                            std::string_view what) {
  std::optional<std::vector<std::string>> chosen;
  try {
    auto dialog = oneFileDialog(defaultPath(key), filter);
    chosen = co_await services_.openFileDialog(std::move(dialog));
  } catch (...) {
    log("the " + std::string(what) + " dialog failed: " + failureText(std::current_exception()));
    co_return std::nullopt;
  }
  if (!chosen || chosen->empty()) co_return std::nullopt;
  rememberPath(key, chosen->front());
  co_return chosen->front();
}

}  // namespace vorp
