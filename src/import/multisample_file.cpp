// Choosing the multisample reader by the file's extension, after reading the file.
#include "import/multisample_file.h"

#include <algorithm>

#include "base/errors.h"
#include "import/sfz_reader.h"

namespace vorp {

Task<std::vector<Waveform>> loadMultisampleFile(HostServices& services, std::string path) {
  // The file is mapped before the extension is checked, so an unreadable path fails here first;
  // the SFZ branch never uses these bytes and passes only the path on.
  const FileBytes file = co_await services.mapFileBytes(path);
  std::string lower = path;
  // Only ASCII A-Z are lowered, so "Kit.SFZ" still matches ".sfz".
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (lower.ends_with(".sfz")) {
    std::vector<Waveform> waveforms;
    waveforms.push_back(co_await readSfz(services, path));
    co_return waveforms;
  }
  if (lower.ends_with(".sf2")) {
    // The bank is parsed inside read, while the mapped bytes are held.
    co_return file.read([&path](std::span<const std::uint8_t> bytes) { return readSf2(path, bytes); });
  }
  throw VorpError("Unsupported multisample format: " + path);
}

}  // namespace vorp
