// A fresh folder under the system's temporary folder for one test, removed with everything in it at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorp {

class TempDir {
 public:
  TempDir();  // fails the test (and throws) when the folder cannot be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder's absolute path, without a trailing "/".
  const std::string& path() const { return path_; }

  // The full path of `name` inside the folder ("a/b.wav" leads into a subfolder); nothing is created.
  std::string file(std::string_view name) const;

  // Writes the file (creating the subfolders its name leads through) and gives its full path.
  std::string write(std::string_view name, const std::vector<std::uint8_t>& bytes) const;
  std::string write(std::string_view name, std::string_view text) const;

  // Makes a subfolder (and those above it) and gives its full path.
  std::string makeFolder(std::string_view name) const;

 private:
  std::string path_;
};

// The names of the entries in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder);

}  // namespace vorp
