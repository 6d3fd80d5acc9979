// Where the two settings files lie: the maker's folder "Trumel Audio/Vorped" beside the application's own
// local-data folder (Windows, Linux) or in the home folder's "Library/Application Support" (macOS).
#include "base/errors.h"
#include "cardfiles/settings_files.h"

namespace vorp {
namespace {

constexpr std::string_view makerFolder = "Trumel Audio";
constexpr std::string_view instrumentFolder = "Vorped";

std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t begin = 0;
  for (std::size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
    parts.push_back(text.substr(begin, end - begin));
  parts.push_back(text.substr(begin));
  return parts;
}

// Windows: the local-data folder's parts at every "\", without the last (the application's identifier).
std::vector<std::string> windowsMakerParent(const std::string& localDataFolder) {
  auto parts = splitAt(localDataFolder, '\\');
  parts.pop_back();
  return parts;
}

// Linux: the local-data folder without its last component, as one part.
std::vector<std::string> posixMakerParent(const std::string& localDataFolder) {
  auto end = localDataFolder.find_last_not_of('/');
  if (end == std::string::npos) return {"/"};
  auto slash = localDataFolder.rfind('/', end);
  if (slash == std::string::npos) return {"."};
  return {slash == 0 ? "/" : localDataFolder.substr(0, slash)};
}

std::vector<std::string> macosMakerParent(const std::string& homeFolder) {
  return {homeFolder, "Library", "Application Support"};
}

enum class SettingsBase { windowsLocalData, linuxLocalData, macosHome };

SettingsBase settingsBase(const std::string& platform) {
  if (platform == "windows") return SettingsBase::windowsLocalData;
  if (platform == "linux") return SettingsBase::linuxLocalData;
  if (platform == "macos") return SettingsBase::macosHome;
  throw VorpError("Unsupported platform");
}

Task<std::string> settingsFilePath(HostServices& services, std::string fileName) {
  std::vector<std::string> parts;
  switch (settingsBase(services.osPlatform())) {
    case SettingsBase::windowsLocalData:
      parts = windowsMakerParent(co_await services.resolveAppLocalDataDir());
      break;
    case SettingsBase::linuxLocalData:
      parts = posixMakerParent(co_await services.resolveAppLocalDataDir());
      break;
    case SettingsBase::macosHome:
      parts = macosMakerParent(co_await services.resolveHomeDir());
      break;
  }
  parts.push_back(std::string(makerFolder));
  parts.push_back(std::string(instrumentFolder));
  parts.push_back(std::move(fileName));
  co_return co_await services.joinPath(std::move(parts));
}

}  // namespace

Task<std::string> instrumentSettingsPath(HostServices& services) {
  return settingsFilePath(services, "settings.json");
}

Task<std::string> editorSettingsPath(HostServices& services) {
  return settingsFilePath(services, "card-library-manager-settings.json");
}

}  // namespace vorp
