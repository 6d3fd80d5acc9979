// The whole snapshot: the state that the screens read, as JSON text, and the plain members it shares with the
// updates. Other cards go as their tab summary only; frames never travel.
#include "store/app_store.h"
#include "store/snapshot_writers.h"

namespace vorp {

namespace {

// Any state the switch does not return from, idle included, falls through to the shared "idle"
// return.
const char* stateName(ImportWaveformsState state) {
  switch (state) {
    case ImportWaveformsState::loading:
      return "loading";
    case ImportWaveformsState::selection:
      return "selection";
    case ImportWaveformsState::importing:
      return "importing";
    case ImportWaveformsState::idle:
      break;
  }
  return "idle";
}

}  // namespace

// Both snapshotJson and updateJson build their plain members from this one list, in this order, so
// a member added here shows up in both. Flags and numbers are judged now, when the list is built.
// The path, library, import state and loaded waveforms are read only when their writer runs,
// through `this`. The caller passes the selected card's error state so that it can choose how that
// state is judged.
std::vector<std::pair<std::string_view, AppStore::MemberWriter>> AppStore::plainMembers(
    bool selectedCardHasErrors) const {
  // Each factory copies its value into the writer it returns, so the writer does not read the
  // store again.
  auto flag = [](bool value) { return [value](JsonWriter& out) { out.value(value); }; };
  auto number = [](int value) { return [value](JsonWriter& out) { out.value(value); }; };
  return {
      {"couldNotLoadSettings", flag(couldNotLoadSettings_)},
      {"waveformsPath", [this](JsonWriter& out) { out.value(waveformsPath_); }},
      {"library",
       [this](JsonWriter& out) {
         out.beginArray();
         for (const auto& entry : library_) writeLibraryEntry(out, entry);
         out.endArray();
       }},
      {"selectedCardIndex", number(selectedCardIndex_)},
      {"selectedWaveformIndex", number(selectedWaveformIndex_)},
      {"selectedSampleIndex", number(selectedSampleIndex_)},
      {"canExportSelectedCard", flag(canExportSelectedCard(selectedCardHasErrors))},
      {"canSaveSelectedCard", flag(canSaveSelectedCard())},
      {"canSaveSelectedCardAs", flag(canSaveSelectedCardAs())},
      {"isSelectedCardIDReserved", flag(isSelectedCardIDReserved())},
      {"importWaveformsState", [this](JsonWriter& out) { out.value(stateName(importWaveformsState_)); }},
      {"loadedWaveforms",
       [this](JsonWriter& out) {
         // No loaded list gives null. An empty list still gives [], so the page can tell "nothing
         // loaded" from "a file with no waveforms".
         if (!loadedWaveforms_) {
           out.null();
           return;
         }
         out.beginArray();
         for (const auto& waveform : *loadedWaveforms_) writeLoadedWaveform(out, waveform);
         out.endArray();
       }},
      {"isExportingCard", flag(isExportingCard_)},
      {"isOpeningProject", flag(isOpeningProject_)},
  };
}

// Writes the revision, the plain members, every open card's summary, and then the selected card in
// full, or null when there is none.
std::string AppStore::snapshotJson() {
  // Whatever this snapshot holds must not come again in an update built on an older state.
  flush();
  auto* card = selectedCard();
  JsonWriter out;
  out.beginObject();
  // flush leaves sentRevision_ equal to revision_, so the next update's base matches this number.
  out.key("revision").value(revision_);
  for (const auto& [name, write] : plainMembers(card && card->hasErrors())) {
    out.key(name);
    write(out);
  }
  out.key("cards").beginArray();
  // cardHasErrors recomputes the selected card and may reuse a cached result for the others.
  for (const auto& open : cards_) writeCardSummary(out, *open, cardHasErrors(*open));
  out.endArray();
  out.key("selectedCard");
  if (card) {
    std::vector<WaveformMembers> members;
    // One entry per waveform, in card order, because writeSelectedCard reads members[i] for
    // waveforms[i].
    for (const auto& waveform : card->waveforms) members.push_back(WaveformMembers::of(waveform));
    writeSelectedCard(out, *card, members);
  } else {
    out.null();
  }
  out.endObject();
  return out.take();
}

}  // namespace vorp
