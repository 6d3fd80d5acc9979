// Opening and saving a card's project file. Opening builds a fresh card and takes it over only once every
// waveform has been read, so a file that fails half-way leaves the card as it was.
#include <algorithm>

#include "base/errors.h"
#include "base/json_reader.h"
#include "model/card.h"
#include "model/project_members.h"
#include "model/project_text.h"
#include "model/sample_data.h"

namespace vorp {
namespace {

bool hasSampleWithoutFrames(const Card& card) {
  return std::any_of(card.waveforms.begin(), card.waveforms.end(), [](const Waveform& waveform) {
    return std::any_of(waveform.samples.begin(), waveform.samples.end(),
                       [](const Sample& sample) { return sample.frames() == 0; });
  });
}

}  // namespace

Task<bool> Card::load(HostServices& services, std::string path) {
  const ProjectJson document = parseJson(co_await services.readFileText(path));
  projectObject(document, "the document");

  Card loaded;
  loaded.id = id;
  loaded.ID = numberMember(document, "ID");
  loaded.name = stringMember(document, "name");
  loaded.filepath = path;
  const auto& waveforms = arrayMember(document, "waveforms");

  // One cache for this load: each SoundFont file is parsed once, however many samples come from it.
  Sf2Cache cache;
  for (const auto& element : waveforms)
    loaded.waveforms.push_back(co_await Waveform::fromData(services, element, cache));
  loaded.isModified = false;
  *this = std::move(loaded);

  if (hasSampleWithoutFrames(*this)) {
    std::string message = "Error loading card: some samples could not be loaded";
    MessageBoxOptions box{"Error", "error"};
    co_await services.showMessage(std::move(message), std::move(box));
  }
  co_return true;
}

Task<void> Card::save(HostServices& services) {
  if (!filepath || filepath->empty()) co_return;
  isModified = false;
  std::string path = *filepath;
  std::string text = projectText(*this);
  try {
    co_await services.writeFileText(std::move(path), std::move(text));
  } catch (...) {
    // The file does not hold the card: it must not look saved.
    isModified = true;
    throw;
  }
}

Task<void> Card::saveAs(HostServices& services, std::string path) {
  filepath = std::move(path);
  co_await save(services);
}

}  // namespace vorp
