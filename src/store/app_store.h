// The application store: the one state of the editor (open cards, library, selection, import progress, busy
// flags, settings) and every user command, reached by the host through a small protocol of JSON snapshots,
// updates, named commands and one query (docs/store-protocol.md).
//
// Everything runs on the loop thread of the Executor. The host calls, all from that thread:
//   snapshotJson()        the whole state as JSON text (store|snapshot), after sending the pending update;
//   command(action, args) one store action with its JSON arguments (store|<action>); it returns once the
//                         action has run up to its first wait, the rest runs later;
//   query(name, args)     a read that is not part of the snapshot (store|sampleColumns);
//   setUpdateListener(f)  f receives the update of the changes, at most once per turn of the loop;
//   hasUnsavedCards()     whether closing the window would lose work.
// The store must outlive the loop's pending work: destroy it only once the loop no longer runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/executor.h"
#include "base/task.h"
#include "cardfiles/library_entry.h"
#include "cardfiles/settings_files.h"
#include "model/card.h"
#include "platform/host_services.h"
#include "store/library_order.h"
#include "store/page_mirror.h"
#include "store/running_commands.h"

namespace vorp {

struct StoreOptions {
  // The ID of a card made by NEW; by default a random whole number from 1000 to 65535.
  std::function<double()> newCardID;
};

enum class ImportWaveformsState { idle, loading, selection, importing };

class AppStore {
 public:
  // Starts the start-up reads (settings, then the library listing) without waiting for them.
  AppStore(HostServices& services, Executor& executor, StoreOptions options = {});
  ~AppStore();
  AppStore(const AppStore&) = delete;
  AppStore& operator=(const AppStore&) = delete;

  std::string snapshotJson();
  // Unknown actions, bad arguments and indexes that do not name the object with the given id change nothing
  // and are logged.
  void command(std::string_view action, const nlohmann::json& args);
  // "sampleColumns": the JSON answer text ("null" when no sample of the selected waveform has the id); none
  // for an unknown query or bad arguments.
  std::optional<std::string> query(std::string_view name, const nlohmann::json& args) const;
  void setUpdateListener(std::function<void(const std::string& updateJson)> listener);
  bool hasUnsavedCards() const;

 private:
  using CardPtr = std::shared_ptr<Card>;

  // State and selection (store_state.cpp).
  Card* selectedCard() const;
  Waveform* selectedWaveform() const;
  Sample* selectedSample() const;
  bool canExportSelectedCard() const;
  bool canExportSelectedCard(bool selectedCardHasErrors) const;
  bool canSaveSelectedCard() const;
  bool canSaveSelectedCardAs() const;
  bool isSelectedCardIDReserved() const;
  bool cardHasErrors(const Card& card) const;
  std::optional<std::size_t> indexOfCard(const Card* card) const;
  bool isOpen(const Card* card) const { return indexOfCard(card).has_value(); }
  void selectCard(int index);
  void selectWaveform(int index);
  void selectSample(int index);
  void markModified(Card& card);
  void adopt(Card& card);
  void adopt(Waveform& waveform);
  void adopt(Sample& sample);
  void changed();
  void flush();
  void log(std::string message) const;
  std::optional<std::string> defaultPath(const char* key) const;
  void rememberPath(const char* key, const std::string& path);
  Task<std::optional<std::string>> chooseFileToLoad(const char* key, const FileFilter& filter,
                                                    std::string_view what);
  void startBackground(std::string what, Task<void> task);
  // The claim on a command that must not run twice at once; none, and the refusal logged, while it runs.
  std::optional<RunningCommands::Claim> claimOrRefuse(CommandKind kind, std::uint64_t card,
                                                      std::string_view action);

  // Start-up and the library listing (startup.cpp).
  Task<void> initialize();
  Task<void> loadSettings();
  Task<void> loadLibrary();
  Task<bool> readLibraryEntry(std::uint64_t listing, std::string name);

  // Card projects (project_commands.cpp).
  void createNewCard();
  Task<void> openCard();
  // Shows "Card already opened" and selects that tab when a card already has the path.
  Task<bool> showAlreadyOpened(const std::string& path);
  Task<void> saveCard();
  Task<void> saveCardAs(CardPtr card);
  Task<std::optional<std::string>> chooseProjectPath(CardPtr card);
  Task<void> closeCard(CardPtr card);
  void removeCard(const Card* card);
  Task<bool> saveAndReport(CardPtr card, std::optional<std::string> newPath);
  void setCardName(std::string name);
  void setCardID(double value);

  // Library folder (library_commands.cpp).
  Task<void> exportSelectedCard();
  Task<void> exportCard(Card card, bool notify, bool waitForListing);
  Task<void> importBin();
  Task<void> deleteCard(LibraryEntry entry);
  Task<void> loadBin();

  // Waveforms (waveform_commands.cpp).
  Task<void> loadWaveform();
  Task<void> importLoadedWaveforms(std::set<std::size_t> indexes);
  void cancelImportWaveforms();
  void newWaveform();
  void renameWaveform(std::size_t index, std::string name);
  void moveWaveform(std::size_t from, std::size_t to);
  void deleteWaveform(std::size_t index);

  // Samples (sample_commands.cpp).
  Task<void> loadSample();
  void deleteSample(std::size_t index);
  void sortSamples(std::size_t index);
  double clampSamplePosition(std::size_t index, double value, bool isEnd) const;
  void setSampleField(std::string_view action, std::size_t index, double value);

  // The protocol (protocol.cpp, snapshot.cpp, update.cpp).
  bool runCommand(std::string_view action, const nlohmann::json& args);
  void requireSettings() const;
  using MemberWriter = std::function<void(JsonWriter&)>;
  // The snapshot's members but revision, cards and selectedCard, with the selected card's error state.
  std::vector<std::pair<std::string_view, MemberWriter>> plainMembers(bool selectedCardHasErrors) const;
  std::string updateJson();
  // Marks for the next update. A command that sets values of samples, or changes which samples a waveform
  // holds or their order while keeping their number, marks it: the update looks at nothing else of a
  // waveform's samples. (A changed number of samples is seen without a mark.)
  void markSampleSet(std::size_t index);
  void markSamplesReordered();

  HostServices& services_;
  Executor& executor_;
  StoreOptions options_;
  LibraryOrder libraryOrder_;
  RunningCommands running_{executor_};

  std::vector<LibraryEntry> library_;
  std::vector<CardPtr> cards_;
  int selectedCardIndex_ = -1;
  int selectedWaveformIndex_ = -1;
  int selectedSampleIndex_ = -1;
  std::string waveformsPath_;
  bool couldNotLoadSettings_ = false;
  ImportWaveformsState importWaveformsState_ = ImportWaveformsState::idle;
  std::optional<std::vector<Waveform>> loadedWaveforms_;
  bool isExportingCard_ = false;
  bool isOpeningProject_ = false;
  std::optional<EditorSettings> appData_;

  // Each loaded list of waveforms gets a new number, so an import timer never takes a later list.
  std::uint64_t loadedWaveformsGeneration_ = 0;
  // Listings are numbered as they start; the newest one that has emptied the library owns it.
  std::uint64_t listingsStarted_ = 0;
  std::uint64_t listingInCharge_ = 0;
  std::uint64_t nextObjectId_ = 1;
  // hasErrors of the open cards, by card id: every edit that can change a card's errors goes through
  // markModified, which drops the card's entry. The selected card is judged afresh at every snapshot, and
  // by the errors of its waveforms as the updates last judged them at every update.
  mutable std::map<std::uint64_t, bool> cardErrorsCache_;

  std::uint64_t revision_ = 0;
  // The revision of the last update sent; the next one builds on it.
  std::uint64_t sentRevision_ = 0;
  bool dirty_ = false;
  PageMirror mirror_;
  ChangeMarks marks_;
  std::function<void(const std::string&)> updateListener_;
  // Posted flushes check it, so a flush queued before the store went away does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vorp
