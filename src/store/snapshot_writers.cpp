// The JSON writers of the objects in snapshots and updates.
#include "store/snapshot_writers.h"

#include "model/sample_json.h"

namespace vorp {

namespace {

// The key is written even when the text is absent, so every object carries it with either a string
// or null.
void writeOptionalText(JsonWriter& out, std::string_view name, const std::optional<std::string>& text) {
  out.key(name);
  if (text) {
    out.value(*text);
  } else {
    out.null();
  }
}

}  // namespace

// The error state is judged once here, so writers and the update's == comparison all see the same
// values.
WaveformMembers WaveformMembers::of(const Waveform& waveform) {
  return {waveform.id, waveform.name, waveform.hasError(), waveform.errorMessage()};
}

// Each zone starts just above the previous sample's top key. For top keys 40 and 72, index 0 gives
// 0, index 1 gives 41 and index 2 gives 73.
double lowKeyAt(const Waveform& waveform, std::size_t index) {
  return index == 0 ? 0 : waveform.samples[index - 1].highKey + 1;
}

void writeLibraryEntry(JsonWriter& out, const LibraryEntry& entry) {
  out.beginObject();
  out.key("filename").value(entry.filename);
  out.key("cardID").value(entry.cardID);
  out.key("cardName").value(entry.cardName);
  out.key("numWaveforms").value(entry.numWaveforms);
  // canDelete and isCard are computed at write time, not stored in the entry.
  out.key("canDelete").value(entry.canDelete());
  out.key("isCard").value(entry.isCard());
  out.endObject();
}

// hasErrors comes from the caller, because the snapshot and the update judge it in different ways.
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

// The caller supplies lowKey because it depends on the sample before this one, not on this sample.
void writeSample(JsonWriter& out, const Sample& sample, double lowKey) {
  out.beginObject();
  out.key("id").value(sample.id);
  out.key("name").value(sample.name);
  out.key("lowKey").value(lowKey);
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

// Opens and closes no object, so writeWaveform and the update's waveform change can add their own
// keys after these.
void writeWaveformMembers(JsonWriter& out, const WaveformMembers& members) {
  out.key("id").value(members.id);
  out.key("name").value(members.name);
  out.key("hasError").value(members.hasError);
  out.key("errorMessage").value(members.errorMessage);
}

// Samples go in list order, each with the low key lowKeyAt derives from its predecessor.
void writeWaveform(JsonWriter& out, const Waveform& waveform, const WaveformMembers& members) {
  out.beginObject();
  writeWaveformMembers(out, members);
  out.key("samples").beginArray();
  for (std::size_t i = 0; i < waveform.samples.size(); ++i)
    writeSample(out, waveform.samples[i], lowKeyAt(waveform, i));
  out.endArray();
  out.endObject();
}

// members is indexed without a check, so it needs at least one entry per waveform, in the card's
// order.
void writeSelectedCard(JsonWriter& out, const Card& card, std::span<const WaveformMembers> members) {
  out.beginObject();
  out.key("id").value(card.id);
  out.key("waveforms").beginArray();
  for (std::size_t i = 0; i < card.waveforms.size(); ++i) writeWaveform(out, card.waveforms[i], members[i]);
  out.endArray();
  out.endObject();
}

// A loaded waveform goes without its samples or id: only its name, its sample count and its error
// state.
void writeLoadedWaveform(JsonWriter& out, const Waveform& waveform) {
  out.beginObject();
  out.key("name").value(waveform.name);
  out.key("sampleCount").value(waveform.samples.size());
  out.key("hasError").value(waveform.hasError());
  out.key("errorMessage").value(waveform.errorMessage());
  out.endObject();
}

}  // namespace vorp
