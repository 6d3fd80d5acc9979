// Writes on a disk that cannot hold them, where the folder takes no new files and the file must be
// overwritten in place: the old file stays whole, or the new one is written whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "file_contents.h"
#include "host/services/local_services.h"
#include "read_only_entry.h"
#include "small_disk.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

std::string namesIn(const std::string& folder) {
  std::string names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names += entry.path().filename().string() + " ";
  return names;
}

TEST(FullDisk, AnOverwriteInPlaceThatDoesNotFitLeavesTheOldFile) {
  TempDir folder;
  const std::string disk = folder.makeFolder("disk");
  const std::optional<std::string> report = onSmallDisk(disk, 64 * 1024, [&disk] {
    const std::string library = disk + "/library";
    std::filesystem::create_directory(library);
    const std::string card = library + "/Card.vorpaudio";
    const std::string old(8 * 1024, 'o');
    std::ofstream(card, std::ios::binary) << old;
    ReadOnlyEntry locked(library);
    if (!locked.applied()) return std::string("cannot lock the folder");
    PlainLoop loop;
    LocalServices services(loop);
    std::string report = failureTextOf(loop, services.writeFileBytes(card, Bytes(256 * 1024, 'n'))) + "\n";
    report += (contents(card) == old ? "old kept" : "old lost") + std::string("\n") + namesIn(library) + "\n";
    // What fits is written whole, shorter or longer than the old file.
    for (std::size_t size : {24 * 1024, 100}) {
      loop.run(services.writeFileBytes(card, Bytes(size, 'n')));
      report += contents(card) == std::string(size, 'n') ? "written " : "wrong ";
    }
    return report;
  });
  if (!report) GTEST_SKIP() << "a tmpfs of its own cannot be mounted here (not root)";
  EXPECT_EQ(*report, "failed to write bytes to file at path: " + disk +
                         "/library/Card.vorpaudio with error: No space left on device (os error 28)\n"
                         "old kept\nCard.vorpaudio \nwritten written ");
}

}  // namespace
}  // namespace vorp
