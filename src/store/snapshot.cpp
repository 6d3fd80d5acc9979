// The snapshot: the whole state that the screens read, as JSON text. Other cards go as their tab summary
// only, so its size follows the selected card; frames never travel.
#include "base/json_writer.h"
#include "model/sample_json.h"
#include "store/app_store.h"

namespace vorp {

namespace {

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

void writeOptionalText(JsonWriter& out, std::string_view name, const std::optional<std::string>& text) {
  out.key(name);
  if (text) {
    out.value(*text);
  } else {
    out.null();
  }
}

void writeLibraryEntry(JsonWriter& out, const LibraryEntry& entry) {
  out.beginObject();
  out.key("filename").value(entry.filename);
  out.key("cardID").value(entry.cardID);
  out.key("cardName").value(entry.cardName);
  out.key("numWaveforms").value(entry.numWaveforms);
  out.key("canDelete").value(entry.canDelete());
  out.key("isCard").value(entry.isCard());
  out.endObject();
}

void writeCardSummary(JsonWriter& out, const Card& card, bool hasErrors) {
  out.beginObject();
  out.key("id").value(card.id);
  out.key("tabName").value(card.tabName());
  out.key("ID").value(card.ID);
  out.key("name").value(card.name);
  out.key("isModified").value(card.isModified);
  out.key("hasErrors").value(hasErrors);
  out.key("isIDReserved").value(card.isIDReserved());
  writeOptionalText(out, "idError", card.idError());
  out.endObject();
}

void writeSample(JsonWriter& out, const Sample& sample) {
  out.beginObject();
  out.key("id").value(sample.id);
  out.key("name").value(sample.name);
  writeSampleNumbers(out, sample);
  out.key("frameCount").value(sample.frames());
  writeOptionalText(out, "startError", sample.startError());
  writeOptionalText(out, "endError", sample.endError());
  writeOptionalText(out, "loopStartError", sample.loopStartError());
  writeOptionalText(out, "loopEndError", sample.loopEndError());
  out.key("hasError").value(sample.hasError());
  out.key("sourceLabel").value(sample.sourceLabel());
  out.endObject();
}

void writeWaveform(JsonWriter& out, const Waveform& waveform) {
  out.beginObject();
  out.key("id").value(waveform.id);
  out.key("name").value(waveform.name);
  out.key("hasError").value(waveform.hasError());
  out.key("errorMessage").value(waveform.errorMessage());
  out.key("sampleLowKeys").beginArray();
  for (double key : waveform.sampleLowKeys()) out.value(key);
  out.endArray();
  out.key("samples").beginArray();
  for (const auto& sample : waveform.samples) writeSample(out, sample);
  out.endArray();
  out.endObject();
}

void writeLoadedWaveform(JsonWriter& out, const Waveform& waveform) {
  out.beginObject();
  out.key("name").value(waveform.name);
  out.key("sampleCount").value(waveform.samples.size());
  out.key("hasError").value(waveform.hasError());
  out.key("errorMessage").value(waveform.errorMessage());
  out.endObject();
}

}  // namespace

std::string AppStore::snapshotJson() const {
  JsonWriter out;
  out.beginObject();
  out.key("revision").value(revision_);
  out.key("couldNotLoadSettings").value(couldNotLoadSettings_);
  out.key("waveformsPath").value(waveformsPath_);
  out.key("library").beginArray();
  for (const auto& entry : library_) writeLibraryEntry(out, entry);
  out.endArray();
  out.key("cards").beginArray();
  for (const auto& card : cards_) writeCardSummary(out, *card, cardHasErrors(*card));
  out.endArray();
  out.key("selectedCardIndex").value(selectedCardIndex_);
  out.key("selectedWaveformIndex").value(selectedWaveformIndex_);
  out.key("selectedSampleIndex").value(selectedSampleIndex_);
  out.key("canExportSelectedCard").value(canExportSelectedCard());
  out.key("canSaveSelectedCard").value(canSaveSelectedCard());
  out.key("canSaveSelectedCardAs").value(canSaveSelectedCardAs());
  out.key("isSelectedCardIDReserved").value(isSelectedCardIDReserved());
  out.key("selectedCard");
  if (auto* card = selectedCard()) {
    out.beginObject();
    out.key("id").value(card->id);
    out.key("waveforms").beginArray();
    for (const auto& waveform : card->waveforms) writeWaveform(out, waveform);
    out.endArray();
    out.endObject();
  } else {
    out.null();
  }
  out.key("importWaveformsState").value(stateName(importWaveformsState_));
  out.key("loadedWaveforms");
  if (loadedWaveforms_) {
    out.beginArray();
    for (const auto& waveform : *loadedWaveforms_) writeLoadedWaveform(out, waveform);
    out.endArray();
  } else {
    out.null();
  }
  out.key("isExportingCard").value(isExportingCard_);
  out.key("isOpeningProject").value(isOpeningProject_);
  out.endObject();
  return out.take();
}

}  // namespace vorp
