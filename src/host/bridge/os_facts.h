// The operating-system facts published to the page as `osFacts` before its first script.
#pragma once

#include <string>

namespace vorp {

struct OsFacts {
  std::string eol = "\n";
  std::string osType = "linux";
  std::string platform = "linux";
  std::string family = "unix";
  std::string version;  // the kernel's release
  std::string arch;     // the machine, as the kernel names it ("x86_64")
  std::string exeExtension;
};

// The facts of the running system.
OsFacts currentOsFacts();

// The facts as a JSON object with the page's field names.
std::string osFactsJson(const OsFacts& facts);

}  // namespace vorp
