// Opening and saving a card's project file. Opening builds a fresh card and takes it over only once every
// waveform has been read, so a file that fails half-way leaves the card as it was.
#include <algorithm>

#include "base/errors.h"
#include "base/json_reader.h"
#include "project/project_file.h"
#include "project/project_members.h"
#include "project/project_text.h"

namespace vorp {
namespace {

bool hasSampleWithoutFrames(const Card& card) {
  return std::any_of(card.waveforms.begin(), card.waveforms.end(), [](const Waveform& waveform) {
    return std::any_of(waveform.samples.begin(), waveform.samples.end(),
                       [](const Sample& sample) { return sample.frames() == 0; });
  });
}

}  // namespace

Task<bool> load(Card& card, HostServices& services, std::string path) {
  const ProjectJson document = parseJson(co_await services.readFileText(path), "project file");
  projectObject(document, "the document");

  Card loaded;
  loaded.id = card.id;
  loaded.ID = numberMember(document, "ID");
  loaded.name = stringMember(document, "name");
  loaded.filepath = path;
  const auto& waveforms = arrayMember(document, "waveforms");

  // One cache for this load: each SoundFont file is parsed once, however many samples come from it.
  Sf2Cache cache;
  for (const auto& element : waveforms)
    loaded.waveforms.push_back(co_await waveformFromData(services, element, cache));
  loaded.isModified = false;
  card = std::move(loaded);

  if (hasSampleWithoutFrames(card)) {
    std::string message = "Error loading card: some samples could not be loaded";
    MessageBoxOptions box{"Error", "error"};
    co_await services.showMessage(std::move(message), std::move(box));
  }
  co_return true;
}

Task<void> save(Card& card, HostServices& services) {
  if (!card.filepath || card.filepath->empty()) co_return;
  card.isModified = false;
  std::string path = *card.filepath;
  std::string text = projectText(card);
  try {
    co_await services.writeFileText(std::move(path), std::move(text));
  } catch (...) {
    // The file does not hold the card: it must not look saved.
    card.isModified = true;
    throw;
  }
}

Task<void> saveAs(Card& card, HostServices& services, std::string path) {
  card.filepath = std::move(path);
  co_await save(card, services);
}

}  // namespace vorp
