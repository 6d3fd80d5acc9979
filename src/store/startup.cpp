// Start-up (the two settings files, then the library) and the listing of the library folder, whose header
// reads all run at once and land one by one in name order.
#include "base/errors.h"
#include "cardfiles/card_dump.h"
#include "store/app_store.h"

namespace vorp {

namespace {

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A folder path that does not depend on the working folder: "/x", "\\server\share" or "C:\x" ("C:/x").
bool isAbsolutePath(std::string_view path) {
  if (path.starts_with('/') || path.starts_with("\\\\")) return true;
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path[2] == '\\' || path[2] == '/');
}

// Built outside the coroutine: g++ 12 cannot keep an initializer list alive across a co_await.
std::vector<std::string> pathParts(const std::string& folder, const std::string& name) {
  return {folder, name};
}

}  // namespace

Task<void> AppStore::initialize() {
  co_await loadSettings();
  co_await loadLibrary();
}

Task<void> AppStore::loadSettings() {
  try {
    auto instrument = co_await readInstrumentSettings(services_);
    auto editor = co_await loadEditorSettings(services_);
    auto folder = instrument.is_object() ? instrument.find("WaveformsPath") : instrument.end();
    // A settings file that names no usable library folder would send card images to the working folder.
    if (folder == instrument.end() || !folder->is_string() ||
        !isAbsolutePath(folder->get_ref<const std::string&>()))
      throw VorpError("the instrument settings name no absolute WaveformsPath");
    if (!editor.is_object()) {
      log("the editor settings hold no JSON object; using the defaults");
      editor = defaultEditorSettings();
    }
    waveformsPath_ = folder->get<std::string>();
    appData_ = std::move(editor);
  } catch (...) {
    log("could not load the settings: " + failureText(std::current_exception()));
    couldNotLoadSettings_ = true;
  }
  changed();
}

Task<void> AppStore::loadLibrary() {
  auto listing = ++listingsStarted_;
  std::vector<DirectoryEntry> entries;
  try {
    entries = co_await services_.listDirectory(waveformsPath_);
  } catch (...) {
    log("could not list the library folder: " + failureText(std::current_exception()));
    co_return;
  }
  // A newer listing has already taken the library over.
  if (listing < listingInCharge_) co_return;
  listingInCharge_ = listing;
  library_.clear();
  changed();

  std::vector<Task<bool>> reads;
  for (const auto& entry : entries) {
    if (endsWith(entry.name, ".vorpaudio") || endsWith(entry.name, ".bin"))
      reads.push_back(readLibraryEntry(listing, entry.name));
  }
  co_await whenAll(std::move(reads));
}

Task<bool> AppStore::readLibraryEntry(std::uint64_t listing, std::string name) {
  try {
    auto path = co_await services_.joinPath(pathParts(waveformsPath_, name));
    LibraryEntry entry;
    if (endsWith(name, ".vorpaudio")) {
      entry = co_await readCardImageHeader(services_, path);
    } else {
      entry = co_await readCardDumpHeader(services_, path);
    }
    if (listing != listingInCharge_) co_return false;
    libraryOrder_.insert(library_, std::move(entry));
    changed();
    co_return true;
  } catch (...) {
    log("left out of the library: " + name + ": " + failureText(std::current_exception()));
    co_return false;
  }
}

}  // namespace vorp
