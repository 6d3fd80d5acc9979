// The bounds on an SFZ file's whole include expansion: files that include each other twice at every level
// would grow the text exponentially, so the number of includes and the included text are bounded and the read
// fails soon after a bound is passed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/plain_loop.h"
#include "import/sfz_text.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

using testing::StartsWith;

class SfzIncludeBoundsTest : public testing::Test {
 protected:
  std::string failureOf(const std::string& path) {
    return failureTextOf([&] { return loop.run(loadSfzText(services, path)); });
  }

  // Files 1.sfz to `levels`.sfz, each including the next one twice; the last holds `leaf`.
  std::string doublingChain(int levels, const std::string& leaf) {
    for (int level = 1; level < levels; ++level) {
      std::string next = "#include \"" + std::to_string(level + 1) + ".sfz\"\n";
      folder.write("kit/" + std::to_string(level) + ".sfz", next + next);
    }
    folder.write("kit/" + std::to_string(levels) + ".sfz", leaf);
    return folder.file("kit/1.sfz");
  }

  PlainLoop loop;
  ScriptedServices services{loop};
  TempDir folder;
};

TEST_F(SfzIncludeBoundsTest, DoublingIncludesFailAtTheBoundOnIncludes) {
  // 2^31 reads without the bound; the chain is no cycle and stays within the depth bound.
  EXPECT_THAT(
      failureOf(doublingChain(32, "<region>\n")),
      StartsWith("Error: Invalid SFZ file (more than 10000 includes, at " + folder.file("kit") + "/"));
}

TEST_F(SfzIncludeBoundsTest, DoublingIncludesOfALargeFileFailAtTheBoundOnIncludedText) {
  // 64 copies of the leaf reach the bound, long before the 1,000th include.
  std::string leaf(1 << 20, ' ');
  leaf += "\n<region>\n";
  EXPECT_EQ(failureOf(doublingChain(8, leaf)),
            "Error: Invalid SFZ file (included files hold more than 64 MiB "
            "of text, at " +
                folder.file("kit") + "/8.sfz)");
}

TEST_F(SfzIncludeBoundsTest, TheTenThousandthIncludeIsTheLastOneFollowed) {
  folder.write("kit/empty.sfz", "");
  std::string lines;
  for (int i = 0; i < 10'000; ++i) lines += "#include \"empty.sfz\"\n";
  auto top = folder.write("kit/top.sfz", lines + "#include \"last.sfz\"\n");
  EXPECT_EQ(failureOf(top),
            "Error: Invalid SFZ file (more than 10000 includes, at " + folder.file("kit") + "/last.sfz)");
}

TEST_F(SfzIncludeBoundsTest, TheTopFilesOwnTextIsNoIncludedText) {
  auto big = folder.write("kit/big.sfz", std::string(65 << 20, ' '));
  EXPECT_EQ(loop.run(loadSfzText(services, big)).size(), (std::size_t{65} << 20) + 1);
}

}  // namespace
}  // namespace vorp
