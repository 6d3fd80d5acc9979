// The instrument's settings file (read only: the library folder) and the editor's own settings file (the paths
// last chosen in its dialogs). Both are JSON objects; the editor's keeps keys it does not know.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "base/task.h"
#include "platform/host_services.h"

namespace vorp {

// Keys CardPath, WaveformPath, SamplePath (and whatever else the file holds), in the file's order.
using EditorSettings = nlohmann::ordered_json;

Task<std::string> instrumentSettingsPath(HostServices& services);
Task<std::string> editorSettingsPath(HostServices& services);
Task<nlohmann::ordered_json> readInstrumentSettings(HostServices& services);
EditorSettings defaultEditorSettings();
Task<EditorSettings> loadEditorSettings(HostServices& services);
Task<void> saveEditorSettings(HostServices& services, EditorSettings settings);

}  // namespace vorp
