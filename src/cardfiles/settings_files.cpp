// Reading the instrument's settings and loading and saving the editor's own.
#include "cardfiles/settings_files.h"

#include <optional>

#include "base/errors.h"
#include "base/json_reader.h"
#include "base/json_writer.h"

namespace vorp {
namespace {

constexpr int editorSettingsIndent = 4;

}  // namespace

Task<nlohmann::ordered_json> readInstrumentSettings(HostServices& services) {
  std::string path = co_await instrumentSettingsPath(services);
  // A failed read or parse propagates to the caller; there is no fallback here.
  co_return parseJson(co_await services.readFileText(path), "instrument settings file");
}

EditorSettings defaultEditorSettings() {
  EditorSettings settings = EditorSettings::object();
  settings["CardPath"] = "";
  settings["WaveformPath"] = "";
  settings["SamplePath"] = "";
  return settings;
}

Task<EditorSettings> loadEditorSettings(HostServices& services) {
  // This is outside the try, so a failure to find the path propagates instead of falling back to
  // the defaults.
  std::string path = co_await editorSettingsPath(services);
  std::optional<EditorSettings> loaded;
  std::string fault;
  try {
    EditorSettings parsed = parseJson(co_await services.readFileText(path), "editor settings file");
    // Valid JSON that is not an object, such as an array, is rejected like a broken file.
    if (parsed.is_object()) {
      loaded = std::move(parsed);
    } else {
      fault = "the file does not hold a JSON object";
    }
  } catch (...) {
    // Only the text is kept here. The log call waits until after the handler, because co_await is
    // not allowed inside one.
    fault = failureText(std::current_exception());
  }
  if (loaded) {
    co_await services.logInfo("Editor settings loaded: " + writeJson(*loaded, 0));
    co_return std::move(*loaded);
  }
  co_await services.logInfo("Editor settings not loaded from " + path + ", using the defaults: " + fault);
  // A fresh default object is returned each time, and the failing file is left as it is.
  co_return defaultEditorSettings();
}

Task<void> saveEditorSettings(HostServices& services, EditorSettings settings) {
  std::string path = co_await editorSettingsPath(services);
  std::optional<std::string> fault;
  try {
    co_await services.writeFileText(path, writeJson(settings, editorSettingsIndent));
  } catch (...) {
    // As in loading, the fault is logged after the handler, and the caller never sees a failed
    // write.
    fault = failureText(std::current_exception());
  }
  if (fault) co_await services.logInfo("Editor settings not saved to " + path + ": " + *fault);
}

}  // namespace vorp
