// The instrument's settings file (read only: the library folder) and the editor's own settings file (the
// paths last chosen in its dialogs). Both are JSON objects in the maker's per-user folder; the editor's keeps
// keys it does not know.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/task.h"
#include "platform/host_services.h"

namespace vorp {

// Keys CardPath, WaveformPath, SamplePath (and whatever else the file holds), in the file's order.
using EditorSettings = nlohmann::ordered_json;

// Fail with "Unsupported platform" where the maker's folder is not known (only windows, macos and linux have
// one).
Task<std::string> instrumentSettingsPath(HostServices& services);
Task<std::string> editorSettingsPath(HostServices& services);

// The parsed file as it is; a missing or unreadable file or text that is not JSON fails.
Task<nlohmann::ordered_json> readInstrumentSettings(HostServices& services);

// A fresh object with CardPath, WaveformPath and SamplePath, each the empty text.
EditorSettings defaultEditorSettings();
// The file's object as parsed; the defaults, with the fault in the log, when the file is missing, unreadable,
// not JSON or not an object. Fails only when the path cannot be found.
Task<EditorSettings> loadEditorSettings(HostServices& services);
// Writes the whole object, 4 blanks per level; a failed write goes to the log only.
Task<void> saveEditorSettings(HostServices& services, EditorSettings settings);

}  // namespace vorp
