// Writes a card as its project file's JSON text.
#include "project/project_text.h"

#include "base/json_writer.h"
#include "model/sample_json.h"

namespace vorp {
namespace {

void writeSample(JsonWriter& out, const Sample& sample) {
  out.beginObject();
  writeSampleNumbers(out, sample);
  // A source read from a file goes back with its members in the order read.
  if (sample.source) out.key("source").value(sample.source->json());
  out.endObject();
}

void writeWaveform(JsonWriter& out, const Waveform& waveform) {
  out.beginObject();
  out.key("name").value(waveform.name);
  if (!waveform.source.is_null()) out.key("source").value(waveform.source);
  out.key("samples").beginArray();
  for (const auto& sample : waveform.samples) writeSample(out, sample);
  out.endArray();
  out.endObject();
}

}  // namespace

std::string projectText(const Card& card) {
  JsonWriter out(2);
  out.beginObject();
  out.key("ID").value(card.ID);
  out.key("name").value(card.name);
  out.key("waveforms").beginArray();
  for (const auto& waveform : card.waveforms) writeWaveform(out, waveform);
  out.endArray();
  out.endObject();
  return out.take();
}

}  // namespace vorp
