// The store's protocol: each command by name with its JSON arguments, checked against the state the page saw
// (an index must still name the object with the given id), and the sampleColumns query.
#include <charconv>
#include <stdexcept>

#include "base/errors.h"
#include "store/app_store.h"
#include "store/sample_columns.h"

namespace vorp {

namespace {

// A command that does not fit the current state or carries bad arguments: it changes nothing.
class RejectedCommand : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every argument reader goes through here, so arguments that are not a JSON object, or that lack
// the member, make the whole command be refused before anything changes. Commands that read no
// member, such as createNewCard, accept any arguments.
const nlohmann::json& member(const nlohmann::json& args, const char* name) {
  if (!args.is_object() || !args.contains(name)) throw RejectedCommand(std::string("missing ") + name);
  return args.at(name);
}

// Only a JSON integer passes: 2.0 is a floating number in JSON, so it is refused and not
// truncated.
std::int64_t integer(const nlohmann::json& args, const char* name) {
  const auto& value = member(args, name);
  if (!value.is_number_integer()) throw RejectedCommand(std::string(name) + " is not a whole number");
  return value.get<std::int64_t>();
}

// Ids are whole numbers of zero or more, and a negative one is refused before it is read as
// unsigned.
std::uint64_t objectId(const nlohmann::json& args, const char* name) {
  const auto& value = member(args, name);
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0)
    throw RejectedCommand(std::string(name) + " is not an id");
  return value.get<std::uint64_t>();
}

// Integer and floating values both pass and come back as a double; a text such as "5" is refused.
double number(const nlohmann::json& args, const char* name) {
  const auto& value = member(args, name);
  if (!value.is_number()) throw RejectedCommand(std::string(name) + " is not a number");
  return value.get<double>();
}

// Only a JSON string passes; a number is refused and is not turned into text.
std::string text(const nlohmann::json& args, const char* name) {
  const auto& value = member(args, name);
  if (!value.is_string()) throw RejectedCommand(std::string(name) + " is not a text");
  return value.get<std::string>();
}

// An index into a list of `size` objects.
std::size_t indexInto(std::int64_t index, std::size_t size, const char* what) {
  // The sign is checked first, so the unsigned cast only sees 0 or more, and with size 0 every
  // index is refused. Example: size 3 accepts 0, 1 and 2, and refuses -1 and 3.
  if (index < 0 || static_cast<std::uint64_t>(index) >= size)
    throw RejectedCommand(std::string("no ") + what + " at index " + std::to_string(index));
  return static_cast<std::size_t>(index);
}

// Checks that the page's index still names the object it meant: the index must be in range and the
// object there must carry the given id. Example: the page asks for waveform 2 with id 7, but a
// deletion has moved id 9 to index 2, so the command is refused and never acts on id 9.
template <typename Object>
std::size_t namedIndex(const std::vector<Object>& objects, std::int64_t index, std::uint64_t id,
                       const char* what) {
  auto at = indexInto(index, objects.size(), what);
  if (objects[at].id != id)
    throw RejectedCommand(std::string("the ") + what + " at index " + std::to_string(index) + " is not " +
                          what + " " + std::to_string(id));
  return at;
}

// The ID field's value: a number, or its text; an empty text is 0, and a text that is not yet a number is
// refused.
double cardIDValue(const nlohmann::json& value) {
  // A JSON number is taken as it is; only a text goes through the trimming and parsing below.
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) throw RejectedCommand("value is neither a number nor a text");
  std::string_view digits = value.get_ref<const std::string&>();
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
  while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
  if (digits.empty()) return 0;
  // from_chars takes no leading '+', so it is dropped here. Example: " +12.5 " trims to "+12.5"
  // and gives 12.5.
  if (digits.front() == '+') digits.remove_prefix(1);
  double parsed = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
  // The whole text must be read, so "12abc" is refused. "inf" and "nan" parse but fail the
  // finiteness check.
  if (error != std::errc() || end != digits.data() + digits.size() || !std::isfinite(parsed))
    throw RejectedCommand("the ID text is not a number");
  return parsed;
}

// Each name here takes one numeric value and is passed to setSampleField, which picks the field by
// the same name.
constexpr std::string_view sampleSetters[] = {"setSampleKey",     "setSampleHighKey",  "setSampleDetune",
                                              "setSampleStart",   "setSampleEnd",      "setSampleLoopStart",
                                              "setSampleLoopEnd", "setSampleLoopMode", "setSampleVolume"};

// Widest canvas served; wider requests are refused rather than allocating without bound.
constexpr std::int64_t maxColumns = 1 << 16;

}  // namespace

// Unknown names and refused commands are only logged. Any other exception from a command is not
// caught here.
void AppStore::command(std::string_view action, const nlohmann::json& args) {
  try {
    if (!runCommand(action, args)) log("store|" + std::string(action) + " is not a command");
  } catch (const RejectedCommand& rejected) {
    log("store|" + std::string(action) + " ignored: " + rejected.what());
  }
}

// A command that calls this is refused, and never started, when the settings could not be loaded.
void AppStore::requireSettings() const {
  if (couldNotLoadSettings_) throw RejectedCommand("the settings could not be loaded");
}

// Returns false only for a name it does not know. Each branch reads and checks all its arguments
// before it calls the method that changes state, so a RejectedCommand thrown midway leaves the
// state as it was.
bool AppStore::runCommand(std::string_view action, const nlohmann::json& args) {
  auto name = std::string(action);
  // The page must name the selected card by its id. Callers use this only as a check.
  auto selectedCardNamed = [&] {
    auto* card = selectedCard();
    if (!card) throw RejectedCommand("no card is selected");
    if (card->id != objectId(args, "cardId")) throw RejectedCommand("the selected card is another one");
    return card;
  };
  // Checks an index into the selected card's waveforms, which need not include the selected
  // waveform, and returns it.
  auto selectedWaveformNamed = [&](std::int64_t index) {
    auto* card = selectedCard();
    if (!card) throw RejectedCommand("no card is selected");
    return namedIndex(card->waveforms, index, objectId(args, "waveformId"), "waveform");
  };
  auto selectedSampleNamed = [&](std::int64_t index) {
    auto* waveform = selectedWaveform();
    if (!waveform) throw RejectedCommand("no waveform is selected");
    return namedIndex(waveform->samples, index, objectId(args, "sampleId"), "sample");
  };

  // Selection.
  if (action == "selectCard" && args.contains("closedCardId")) {
    // The click on a close icon reaching its tab: the position, whatever card now stands there.
    auto index = indexInto(integer(args, "index"), cards_.size() + 1, "tab");
    // The tab index may be one past the last card, because the closed card's tab may have been the
    // last one. Example: of three cards the third is closed and its tab reports index 2; two cards
    // remain and 2 still passes.
    auto closed = objectId(args, "closedCardId");
    auto open =
        std::find_if(cards_.begin(), cards_.end(), [&](const CardPtr& card) { return card->id == closed; });
    // If the closed card is still open, it must stand at the given index. If it is gone, any index
    // up to the card count passes.
    if (open != cards_.end() && static_cast<std::size_t>(open - cards_.begin()) != index)
      throw RejectedCommand("the closed card is open at another index");
    selectCard(static_cast<int>(index));
  } else if (action == "selectCard") {
    auto index = integer(args, "index");
    // -1 deselects and needs no id; any other negative number is refused by indexInto.
    if (index != -1) {
      auto at = indexInto(index, cards_.size(), "card");
      if (cards_[at]->id != objectId(args, "cardId"))
        throw RejectedCommand("the card at that index is another one");
    }
    selectCard(static_cast<int>(index));
  } else if (action == "selectWaveform") {
    auto index = integer(args, "index");
    // The returned index is dropped, because the call is there only to check the index against the
    // waveform's id.
    if (index != -1) selectedWaveformNamed(index);
    selectWaveform(static_cast<int>(index));
  } else if (action == "selectSample") {
    auto index = integer(args, "index");
    if (index != -1) selectedSampleNamed(index);
    selectSample(static_cast<int>(index));

    // Card projects.
  } else if (action == "createNewCard") {
    createNewCard();
  } else if (action == "openCard") {
    requireSettings();
    startBackground(name, openCard());
  } else if (action == "saveCard") {
    requireSettings();
    startBackground(name, saveCard());
  } else if (action == "saveCardAs") {
    requireSettings();
    // The card is fixed now as a shared pointer, so a later change of selection does not send the
    // save to another card.
    if (!selectedCard()) throw RejectedCommand("no card is selected");
    startBackground(name, saveCardAs(cards_[selectedCardIndex_]));
  } else if (action == "closeCard") {
    // Any open card may be closed, not just the selected one, so the index and the id are checked
    // against the whole list of cards.
    auto at = indexInto(integer(args, "index"), cards_.size(), "card");
    if (cards_[at]->id != objectId(args, "cardId"))
      throw RejectedCommand("the card at that index is another one");
    startBackground(name, closeCard(cards_[at]));
  } else if (action == "setCardName") {
    auto value = text(args, "name");
    selectedCardNamed();
    setCardName(std::move(value));
  } else if (action == "setCardID") {
    auto value = cardIDValue(member(args, "value"));
    selectedCardNamed();
    setCardID(value);

    // Library folder.
  } else if (action == "exportSelectedCard") {
    requireSettings();
    startBackground(name, exportSelectedCard());
  } else if (action == "importBin") {
    requireSettings();
    startBackground(name, importBin());
  } else if (action == "loadBin") {
    startBackground(name, loadBin());
  } else if (action == "deleteCard") {
    requireSettings();
    auto filename = text(args, "filename");
    auto entry = std::find_if(library_.begin(), library_.end(),
                              [&](const LibraryEntry& listed) { return listed.filename == filename; });
    // Only files of the listing can go, so the name can never reach outside the library folder.
    if (entry == library_.end()) throw RejectedCommand("no library entry is named " + filename);
    if (!entry->canDelete()) throw RejectedCommand(filename + " may not be deleted");
    startBackground(name, deleteCard(*entry));

    // Waveforms.
  } else if (action == "newWaveform") {
    selectedCardNamed();
    newWaveform();
  } else if (action == "loadWaveform") {
    requireSettings();
    selectedCardNamed();
    startBackground(name, loadWaveform());
  } else if (action == "renameWaveform") {
    auto newName = text(args, "name");
    renameWaveform(selectedWaveformNamed(integer(args, "index")), std::move(newName));
  } else if (action == "moveWaveform") {
    auto from = selectedWaveformNamed(integer(args, "from"));
    // selectedCard() is not null here, because the line before has already refused the command
    // when no card is selected. The target is only range-checked, since it names a place, not an
    // object.
    auto to = indexInto(integer(args, "to"), selectedCard()->waveforms.size(), "waveform");
    moveWaveform(from, to);
  } else if (action == "deleteWaveform") {
    deleteWaveform(selectedWaveformNamed(integer(args, "index")));
  } else if (action == "importLoadedWaveforms") {
    const auto& list = member(args, "indexes");
    if (!list.is_array()) throw RejectedCommand("indexes is not a list");
    // A set drops duplicates and sorts, so [2, 0, 2] becomes {0, 2}.
    std::set<std::size_t> indexes;
    for (const auto& index : list) {
      if (!index.is_number_integer()) throw RejectedCommand("an index is not a whole number");
      // With no loaded list the entries are only type-checked, and the command starts with an
      // empty set.
      if (loadedWaveforms_)
        indexes.insert(indexInto(index.get<std::int64_t>(), loadedWaveforms_->size(), "loaded waveform"));
    }
    startBackground(name, importLoadedWaveforms(std::move(indexes)));
  } else if (action == "cancelImportWaveforms") {
    cancelImportWaveforms();

    // Samples.
  } else if (action == "loadSample") {
    requireSettings();
    selectedCardNamed();
    if (!selectedWaveform()) throw RejectedCommand("no waveform is selected");
    // The new sample goes to the selected waveform, so the page must name that very waveform.
    if (selectedWaveform()->id != objectId(args, "waveformId"))
      throw RejectedCommand("the selected waveform is another one");
    startBackground(name, loadSample());
  } else if (action == "deleteSample") {
    auto at = selectedSampleNamed(integer(args, "index"));
    // The mark is made only after the index check, so a refused delete marks nothing.
    markSamplesReordered();
    deleteSample(at);
  } else if (std::find(std::begin(sampleSetters), std::end(sampleSetters), action) !=
             std::end(sampleSetters)) {
    auto value = number(args, "value");
    auto at = selectedSampleNamed(integer(args, "index"));
    // The mark is made before the setter, which may re-sort the samples, so it keeps the index the
    // sample had.
    markSampleSet(at);
    // A new top key re-sorts the samples.
    if (action == "setSampleHighKey") markSamplesReordered();
    setSampleField(action, at, value);
  } else {
    return false;
  }
  return true;
}

// A refused query or an unknown name gives no result. A valid query with no waveform selected, or
// whose sample is not in the selected waveform, gives the JSON text null.
std::optional<std::string> AppStore::query(std::string_view name, const nlohmann::json& args) const {
  if (name != "sampleColumns") return std::nullopt;
  try {
    auto sampleId = objectId(args, "sampleId");
    auto width = integer(args, "width");
    if (width < 1 || width > maxColumns) throw RejectedCommand("width is out of range");
    auto* waveform = selectedWaveform();
    if (!waveform) return "null";
    for (const auto& sample : waveform->samples)
      if (sample.id == sampleId)
        return sampleColumnsJson(sampleId, sample.data, static_cast<std::size_t>(width));
    return "null";
  } catch (const RejectedCommand& rejected) {
    log("store|sampleColumns refused: " + std::string(rejected.what()));
    return std::nullopt;
  }
}

}  // namespace vorp
