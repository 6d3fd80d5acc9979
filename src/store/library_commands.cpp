// Library folder commands: storing a card as a card image, converting card dumps, deleting a card file, and
// opening card dumps as tabs. Each change to the folder re-lists it.
#include "base/errors.h"
#include "cardfiles/card_dump.h"
#include "cardfiles/card_image.h"
#include "store/app_store.h"

namespace vorp {

namespace {

const MessageBoxOptions errorBox{"Error", "error"};
const MessageBoxOptions successBox{"Success", "info"};
const MessageBoxOptions overwriteQuestion{"Overwrite card", "warning"};
const MessageBoxOptions deleteQuestion{"Delete card", "warning"};

// Built outside the coroutines: g++ 12 cannot keep an initializer list alive across a co_await.
std::vector<std::string> pathParts(const std::string& folder, const std::string& name) {
  return {folder, name};
}

// Several .bin files may be chosen at once; there is no default folder.
OpenDialogOptions cardDumpDialog() {
  return {.multiple = true,
          .directory = false,
          .defaultPath = std::nullopt,
          .filters = std::vector<FileFilter>{{"BIN Files", {"bin"}}}};
}

}  // namespace

// Does nothing when the selected card cannot be exported; the claim on card 0 keeps a second
// export from starting while this one runs.
Task<void> AppStore::exportSelectedCard() {
  if (!canExportSelectedCard()) co_return;
  auto claim = claimOrRefuse(CommandKind::store, 0, "exportSelectedCard");
  if (!claim) co_return;
  // The failure is kept and reported after the try block because co_await cannot appear inside a
  // catch handler.
  std::exception_ptr failure;
  try {
    // exportCard takes its card by value, so it works on a copy of the selected card made here.
    co_await exportCard(*selectedCard(), true, false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) co_await services_.showMessage("Error storing card: " + failureText(failure), errorBox);
}

Task<void> AppStore::exportCard(Card card, bool notify, bool waitForListing) {
  // A clash is only an entry with the same ID under another name; one with the same ID and the
  // same name falls through to the overwrite question below.
  auto clash = std::find_if(library_.begin(), library_.end(), [&](const LibraryEntry& entry) {
    return entry.cardName != card.name && entry.cardID == card.ID;
  });
  if (clash != library_.end()) {
    auto question = "A card with another name already has this ID: " + clash->cardName +
                    ". Are you sure you want to store it? Only one of them will be loaded in Vorped.";
    if (!co_await services_.askYesNo(std::move(question), overwriteQuestion)) co_return;
  } else if (co_await cardImageExists(services_, card, waveformsPath_)) {
    auto question = "Card already exists: " + card.name + ". Do you want to overwrite it?";
    if (!co_await services_.askYesNo(std::move(question), overwriteQuestion)) co_return;
  }

  // The busy flag is set and cleared around the write, and cleared before any rethrow, so a failed
  // write never leaves the host showing an export in progress.
  isExportingCard_ = true;
  changed();
  std::exception_ptr failure;
  try {
    co_await writeCardImage(services_, card, waveformsPath_);
  } catch (...) {
    failure = std::current_exception();
  }
  isExportingCard_ = false;
  changed();
  if (failure) std::rethrow_exception(failure);

  if (notify) co_await services_.showMessage("Card written to library", successBox);
  // Waiting means library_ holds this card when exportCard returns, which the next ID test depends
  // on.
  if (waitForListing) {
    co_await loadLibrary();
  } else {
    startBackground("listing the library", loadLibrary());
  }
}

Task<void> AppStore::importBin() {
  auto claim = claimOrRefuse(CommandKind::importBin, 0, "importBin");
  if (!claim) co_return;
  std::exception_ptr failure;
  try {
    OpenDialogOptions dialog{
        .multiple = true, .directory = false, .defaultPath = std::nullopt, .filters = std::nullopt};
    auto chosen = co_await services_.openFileDialog(std::move(dialog));
    // A cancelled dialog or an empty choice ends the command without a message.
    if (!chosen || chosen->empty()) co_return;
    for (const auto& path : *chosen) {
      auto card = co_await readCardDump(services_, path);
      // The next dump's ID test reads the library, so it waits until this card's listing has arrived.
      co_await exportCard(std::move(card), false, true);
    }
    // The count is of the chosen files, so a dump whose overwrite question was declined is still
    // counted.
    co_await services_.showMessage("Imported " + std::to_string(chosen->size()) + " cards", successBox);
  } catch (...) {
    failure = std::current_exception();
  }
  // The first failing dump stops the loop; dumps stored before it stay in the library.
  if (failure) co_await services_.showMessage("Error importing card dump: " + failureText(failure), errorBox);
}

Task<void> AppStore::deleteCard(LibraryEntry entry) {
  auto claim = claimOrRefuse(CommandKind::deleteCard, 0, "deleteCard");
  if (!claim) co_return;
  // The question comes after the claim, so a second delete is refused while it is open.
  bool confirmed = co_await services_.askYesNo("Are you sure you want to delete this card?", deleteQuestion);
  if (!confirmed) co_return;
  std::exception_ptr failure;
  try {
    auto path = co_await services_.joinPath(pathParts(waveformsPath_, entry.filename));
    co_await services_.removeFile(path);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    co_await services_.showMessage("Error deleting card: " + failureText(failure), errorBox);
    co_return;
  }
  // The listing runs in the background, so the success message appears without waiting for it.
  startBackground("listing the library", loadLibrary());
  co_await services_.showMessage("Card deleted", successBox);
}

// Each dump becomes a new tab; a failing read ends the command, leaving the tabs opened before it
// and the selection unchanged.
Task<void> AppStore::loadBin() {
  auto dialog = cardDumpDialog();
  auto chosen = co_await services_.openFileDialog(std::move(dialog));
  if (!chosen || chosen->empty()) co_return;
  for (const auto& path : *chosen) {
    auto card = std::make_shared<Card>(co_await readCardDump(services_, path));
    // The card is adopted before it joins cards_, and changed() is called per card, so each tab
    // appears as soon as it is read.
    adopt(*card);
    cards_.push_back(std::move(card));
    changed();
  }
  // Selects the last tab, which is the last dump read.
  selectCard(static_cast<int>(cards_.size()) - 1);
}

}  // namespace vorp
