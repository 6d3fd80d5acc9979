// Paths the file services refuse before the disk is touched: ".." components and NUL characters.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "host/services/argument_faults.h"
#include "host/services/local_services.h"
#include "host/services/path_checks.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// The same refusal text is expected in two forms: on its own from the write services, and as the
// reason inside the argument fault of every other service that takes a path.
const std::string kRefusal =
    "Unsafe PathBuf: cannot traverse directory, rewrite the path without the use of `../`";

// Only a component that is exactly ".." counts, so names such as "..b", "c..d" and "..." pass;
// which characters separate components depends on the style.
TEST(ParentComponents, AreFoundAfterTheStylesSeparatorsAndOnlyAsWholeComponents) {
  EXPECT_TRUE(hasParentComponent(R"(C:\a\..\b)", PathStyle::windows));
  EXPECT_TRUE(hasParentComponent(R"(..\a)", PathStyle::windows));
  // Windows style splits on "/" as well as "\", so a forward-slash path is checked the same way
  // there.
  EXPECT_TRUE(hasParentComponent("/a/../b", PathStyle::windows));
  for (PathStyle style : {PathStyle::posix, PathStyle::windows}) {
    EXPECT_TRUE(hasParentComponent("/a/../b", style));
    EXPECT_TRUE(hasParentComponent("..", style));
    EXPECT_TRUE(hasParentComponent("a/..", style));
    EXPECT_FALSE(hasParentComponent("/a/..b/c..d/./e", style));
    EXPECT_FALSE(hasParentComponent("...", style));
    // An empty path has no components at all, so it holds no parent component.
    EXPECT_FALSE(hasParentComponent("", style));
  }
  // On Linux "\" is a character of names: "..\a" is one name, which leads nowhere else.
  EXPECT_FALSE(hasParentComponent(R"(C:\a\..\b)", PathStyle::posix));
  // The whole tail "..\x.vorpaudio" is a single component under posix rules, so nothing here is
  // "..".
  EXPECT_FALSE(hasParentComponent(R"(/lib/..\x.vorpaudio)", PathStyle::posix));
}

TEST(ArgumentFaults, QuoteThePathAndNameTheCommand) {
  EXPECT_EQ(missingKeyText("files|read_bytes", "path"), "command files|read_bytes missing required key path");
  // Backslashes and double quotes are each escaped with a backslash and the whole value is wrapped
  // in double quotes, so C:\x\"y" becomes "C:\\x\\\"y\"".
  EXPECT_EQ(quotedText(R"(C:\x\"y")"), R"("C:\\x\\\"y\"")");
  // The fault names the key and the command in backquotes, then the quoted value, then "expected"
  // followed by the reason.
  EXPECT_EQ(invalidStringValueText("files|exists", "path", R"(C:\a\..\b)", kRefusal),
            "invalid args `path` for command `files|exists`: invalid value: string \"C:\\\\a\\\\..\\\\b\", "
            "expected " +
                kRefusal);
}

class PathRefusals : public testing::Test {
 protected:
  // Builds the text a refused path is expected to give, always under the key "path", for the named
  // command.
  std::string argumentFault(std::string_view command, const std::string& path) {
    return invalidStringValueText(command, "path", path, kRefusal);
  }

  PlainLoop loop;
  TempDir folder;
  LocalServices services{loop};
};

TEST_F(PathRefusals, ServicesTakingAPathFailWithTheArgumentFault) {
  // Each style is paired with a path whose ".." is found only under that style's separators.
  LocalServices windows(loop, {.style = PathStyle::windows});
  const std::pair<LocalServices*, std::string> cases[] = {{&windows, R"(C:\x\..\y.wav)"},
                                                          {&services, "/x/../y.wav"}};
  for (const auto& [styled, path] : cases) {
    EXPECT_EQ(failureTextOf(loop, styled->readFileBytes(path)), argumentFault("files|read_bytes", path));
    // Mapping reports itself under the same command name as a plain byte read.
    EXPECT_EQ(failureTextOf(loop, styled->mapFileBytes(path)), argumentFault("files|read_bytes", path));
    EXPECT_EQ(failureTextOf(loop, styled->readFileText(path)), argumentFault("files|read_text", path));
    EXPECT_EQ(failureTextOf(loop, styled->listDirectory(path)), argumentFault("files|list", path));
    EXPECT_EQ(failureTextOf(loop, styled->fileExists(path)), argumentFault("files|exists", path));
    EXPECT_EQ(failureTextOf(loop, styled->removeFile(path)), argumentFault("files|remove", path));
  }
}

TEST_F(PathRefusals, WriteServicesFailWithTheRefusalAloneAndTouchNothing) {
  folder.makeFolder("sub");
  const std::string path = folder.file("sub/../escaped.bin");
  // Writes fail with the bare refusal, not wrapped in an argument fault.
  EXPECT_EQ(failureTextOf(loop, services.writeFileBytes(path, Bytes{1})), kRefusal);
  EXPECT_EQ(failureTextOf(loop, services.writeFileText(path, "x")), kRefusal);
  // The file the path leads to was never created, which shows the refusal came before any write.
  EXPECT_FALSE(std::filesystem::exists(folder.file("escaped.bin")));
}

TEST_F(PathRefusals, AnExistingTargetBehindDotDotIsNotExaminedOrRemoved) {
  std::string kept = folder.write("kept.bin", "x");
  folder.makeFolder("sub");
  const std::string path = folder.file("sub/../kept.bin");
  // The target exists, yet the answer is the fault rather than true, so the check runs before the
  // disk is asked.
  EXPECT_EQ(failureTextOf(loop, services.fileExists(path)), argumentFault("files|exists", path));
  EXPECT_EQ(failureTextOf(loop, services.removeFile(path)), argumentFault("files|remove", path));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST_F(PathRefusals, APathWithANulIsRefusedBeforeTheDisk) {
  std::string kept = folder.write("a", "x");
  // The length argument keeps the NUL inside the string; built from the literal alone the string
  // would end at it.
  const std::string path = kept + std::string("\0.bin", 5);
  // The write gives a plain message, while the read below wraps its refusal as an argument fault
  // with its own reason.
  EXPECT_EQ(failureTextOf(loop, services.writeFileText(path, "y")), "path contains a NUL character");
  EXPECT_EQ(failureTextOf(loop, services.readFileBytes(path)),
            invalidStringValueText("files|read_bytes", "path", path, "a path without a NUL character"));
  // The quoted path in the fault shows the NUL as a backslash followed by 0, just before ".bin".
  EXPECT_NE(failureTextOf(loop, services.removeFile(path)).find("\\0.bin\""), std::string::npos);
  // Only a failure with some text is required here, not its exact wording.
  EXPECT_NE(failureTextOf(loop, services.fileExists(path)), "");
  EXPECT_TRUE(std::filesystem::exists(kept));
}

TEST_F(PathRefusals, FolderAndPathServicesAcceptDotDot) {
  // Here ".." is resolved against the part before it instead of being refused.
  EXPECT_EQ(loop.run(services.joinPath({"/a/b", "../c"})), "/a/c");
  EXPECT_EQ(loop.run(services.baseName("/a/../c")), "c");
}

}  // namespace
}  // namespace vorp
