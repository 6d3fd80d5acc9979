// Temporary test folders on the real file system.
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vorp {

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place inside the string's buffer, so afterwards pattern holds
  // the path of the folder it made.
  std::string pattern = (std::filesystem::temp_directory_path() / "vorp-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
    // Throwing after ADD_FAILURE stops the test, which cannot go on without its folder.
    throw std::runtime_error("cannot make a temporary folder");
  }
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string TempDir::write(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
  std::string full = file(name);
  std::filesystem::create_directories(std::filesystem::path(full).parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // The file is closed before the check, so a failure to flush the bytes also throws. An existing
  // file is replaced, not appended to.
  out.close();
  if (!out) throw std::runtime_error("cannot write test file " + full);
  return full;
}

std::string TempDir::write(std::string_view name, std::string_view text) const {
  return write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // The names are sorted because directory iteration order is unspecified; only file names are
  // kept, not full paths.
  std::sort(names.begin(), names.end());
  return names;
}

std::string TempDir::makeFolder(std::string_view name) const {
  std::string full = file(name);
  std::filesystem::create_directories(full);
  return full;
}

}  // namespace vorp
