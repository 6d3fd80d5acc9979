// A file's whole contents as text, for tests that check what a write left on the disk ("" when unreadable).
#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace vorp {

inline std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vorp
