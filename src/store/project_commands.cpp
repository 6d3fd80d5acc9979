// Card project commands: new, open, save, save as, close, and the selected card's name and ID.
#include "base/errors.h"
#include "model/notes.h"
#include "project/project_file.h"
#include "store/app_store.h"

namespace vorp {

namespace {

const MessageBoxOptions errorBox{"Error", "error"};
const MessageBoxOptions infoBox{"Info", "info"};
const MessageBoxOptions saveQuestion{"Save Changes", "warning"};

}  // namespace

void AppStore::createNewCard() {
  auto card = std::make_shared<Card>();
  card->name = "New Card";
  card->ID = options_.newCardID();
  adopt(*card);
  cards_.push_back(std::move(card));
  selectedCardIndex_ = static_cast<int>(cards_.size()) - 1;
  selectedWaveformIndex_ = -1;
  changed();
}

Task<void> AppStore::openCard() {
  auto claim = claimOrRefuse(CommandKind::open, 0, "openCard");
  if (!claim) co_return;
  std::exception_ptr failure;
  try {
    OpenDialogOptions dialog{.multiple = false,
                             .directory = false,
                             .defaultPath = defaultPath("CardPath"),
                             .filters = projectFileFilters()};
    auto chosen = co_await services_.openFileDialog(std::move(dialog));
    if (!chosen || chosen->empty()) co_return;
    auto path = chosen->front();
    rememberPath("CardPath", path);
    if (co_await showAlreadyOpened(path)) co_return;

    isOpeningProject_ = true;
    changed();
    auto card = std::make_shared<Card>();
    co_await load(*card, services_, path);
    // Another tab may have taken the path while the file was read (saved there under a new name).
    isOpeningProject_ = false;
    changed();
    if (co_await showAlreadyOpened(path)) co_return;
    adopt(*card);
    cards_.push_back(card);
    selectCard(static_cast<int>(cards_.size()) - 1);
    if (!card->waveforms.empty()) selectWaveform(0);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  isOpeningProject_ = false;
  changed();
  co_await services_.showMessage("Error loading card: " + failureText(failure), errorBox);
}

Task<bool> AppStore::showAlreadyOpened(const std::string& path) {
  auto opened =
      std::find_if(cards_.begin(), cards_.end(), [&](const CardPtr& card) { return card->filepath == path; });
  if (opened == cards_.end()) co_return false;
  auto card = *opened;
  co_await services_.showMessage("Card already opened", infoBox);
  if (auto index = indexOfCard(card.get())) selectCard(static_cast<int>(*index));
  co_return true;
}

Task<void> AppStore::saveCard() {
  if (!selectedCard()) co_return;
  auto card = cards_[selectedCardIndex_];
  auto claim = claimOrRefuse(CommandKind::save, card->id, "saveCard");
  if (!claim) co_return;
  std::optional<std::string> newPath;
  if (!card->filepath) {
    newPath = co_await chooseProjectPath(card);
    if (!newPath) co_return;
  }
  co_await saveAndReport(card, std::move(newPath));
}

Task<void> AppStore::saveCardAs(CardPtr card) {
  auto claim = claimOrRefuse(CommandKind::save, card->id, "saveCardAs");
  if (!claim) co_return;
  auto path = co_await chooseProjectPath(card);
  if (path) co_await saveAndReport(card, std::move(path));
}

Task<std::optional<std::string>> AppStore::chooseProjectPath(CardPtr card) {
  std::optional<std::string> chosen;
  try {
    auto defaultFile = card->filepath ? card->filepath : defaultPath("CardPath");
    SaveDialogOptions dialog{.defaultPath = defaultFile, .filters = projectFileFilters()};
    chosen = co_await services_.saveFileDialog(std::move(dialog));
  } catch (...) {
    log("the save dialog failed: " + failureText(std::current_exception()));
    co_return std::nullopt;
  }
  if (chosen) rememberPath("CardPath", *chosen);
  co_return chosen;
}

// The card counts as saved while its write runs; an edit meanwhile marks it modified again, and a failed
// write puts the mark back and says so while the card's tab is still there.
Task<bool> AppStore::saveAndReport(CardPtr card, std::optional<std::string> newPath) {
  // Both clear the mark before they write; the page sees that, and the new path, at once.
  changed();
  std::exception_ptr failure;
  try {
    if (newPath) {
      co_await saveAs(*card, services_, *newPath);
    } else {
      co_await save(*card, services_);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  changed();
  if (!failure) co_return true;
  co_await services_.showMessage("Error saving card: " + failureText(failure), errorBox);
  co_return false;
}

Task<void> AppStore::closeCard(CardPtr card) {
  auto closing = claimOrRefuse(CommandKind::close, card->id, "closeCard");
  if (!closing) co_return;
  // A save under way decides whether there is anything left to ask: wait for its outcome.
  while (running_.runs(CommandKind::save, card->id)) co_await running_.finished(CommandKind::save, card->id);
  if (!isOpen(card.get())) co_return;
  // Held to the end of the close: no SAVE of this card starts while it asks or writes.
  auto saving = running_.claim(CommandKind::save, card->id);
  if (card->isModified) {
    bool save =
        co_await services_.askYesNo("Card has unsaved changes. Do you want to save them?", saveQuestion);
    if (save) {
      // The tab stays until the project is written, so a cancelled dialog or a failed write loses nothing.
      std::optional<std::string> newPath;
      if (!card->filepath) {
        newPath = co_await chooseProjectPath(card);
        if (!newPath) co_return;
      }
      if (!co_await saveAndReport(card, std::move(newPath))) co_return;
      if (card->isModified) {
        log("store|closeCard: the card changed while it was saved and stays open");
        co_return;
      }
    }
  }
  removeCard(card.get());
}

void AppStore::removeCard(const Card* card) {
  auto index = indexOfCard(card);
  if (!index) return;
  cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(*index));
  if (selectedCardIndex_ >= static_cast<int>(*index)) {
    --selectedCardIndex_;
    if (selectedCardIndex_ < 0) selectedCardIndex_ = -1;
  }
  changed();
}

void AppStore::setCardName(std::string name) {
  auto* card = selectedCard();
  if (!card) return;
  card->name = std::move(name);
  markModified(*card);
}

void AppStore::setCardID(double value) {
  auto* card = selectedCard();
  if (!card) return;
  card->ID = value;
  markModified(*card);
}

}  // namespace vorp
