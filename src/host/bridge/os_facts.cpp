// Reading the system's facts.
#include "host/bridge/os_facts.h"

#include <sys/utsname.h>

#include "base/json_writer.h"

namespace vorp {

// Only the kernel release and machine name come from uname; if the call fails, both stay empty
// while the other fields keep their fixed Linux defaults.
OsFacts currentOsFacts() {
  OsFacts facts;
  utsname names{};
  if (uname(&names) == 0) {
    facts.version = names.release;
    facts.arch = names.machine;
  }
  return facts;
}

// Keys follow a fixed order under snake_case names, so osType becomes "os_type"; exeExtension is
// an empty string by default.
std::string osFactsJson(const OsFacts& facts) {
  JsonWriter out;
  out.beginObject()
      .key("eol")
      .value(facts.eol)
      .key("os_type")
      .value(facts.osType)
      .key("platform")
      .value(facts.platform)
      .key("family")
      .value(facts.family)
      .key("version")
      .value(facts.version)
      .key("arch")
      .value(facts.arch)
      .key("exe_extension")
      .value(facts.exeExtension)
      .endObject();
  return out.take();
}

}  // namespace vorp
