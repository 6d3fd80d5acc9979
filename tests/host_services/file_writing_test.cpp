// Files written in parts: the old file stays whole until the finish, and a writing that fails or is thrown
// away leaves it whole and nothing beside it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "file_contents.h"
#include "file_size_limit.h"
#include "host/services/local_services.h"
#include "read_only_entry.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Each test gets its own loop, temporary folder and services, in that order because services takes
// the loop.
class FileWritingTest : public testing::Test {
 protected:
  // The caller owns the writing; dropping it is how these tests end or discard a writing.
  std::unique_ptr<FileWriting> start(const std::string& path) {
    return loop.run(services.startFileWrite(path));
  }

  // Appends each part from the same memory, filled afresh for each, as a writer in parts does.
  void appendAll(FileWriting& writing, const std::vector<std::string>& parts) {
    // loop.run finishes each append before the next assign refills this one buffer.
    Bytes part;
    for (const std::string& text : parts) {
      part.assign(text.begin(), text.end());
      loop.run(writing.append(part));
    }
  }

  PlainLoop loop;
  TempDir folder;
  LocalServices services{loop};
};

// Until finish the path still reads "old card"; finish puts in the whole new text and keeps mode
// 0640.
TEST_F(FileWritingTest, ThePartsReplaceTheFileOnlyAtTheFinish) {
  const std::string path = folder.write("card.vorpaudio", "old card");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  auto writing = start(path);
  appendAll(*writing, {"the ", "new ", "card"});
  EXPECT_EQ(contents(path), "old card");
  loop.run(writing->finish());
  EXPECT_EQ(contents(path), "the new card");
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write |
                                                             std::filesystem::perms::group_read);
  // Releasing the writing and letting the loop go idle must leave only the target's name.
  writing.reset();
  loop.runUntilIdle();
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"card.vorpaudio"});
}

// abandon() and destroying a writing without finish or abandon both leave no file beside the
// target, and other.vorpaudio is never created.
TEST_F(FileWritingTest, AWritingThrownAwayLeavesTheOldFileAndNothingBesideIt) {
  const std::string path = folder.write("card.vorpaudio", "old card");
  {
    auto abandoned = start(path);
    appendAll(*abandoned, {"half of a new"});
    loop.run(abandoned->abandon());
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"card.vorpaudio"});
  }
  {
    auto dropped = start(folder.file("other.vorpaudio"));
    appendAll(*dropped, {"half of a new"});
  }
  loop.runUntilIdle();
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"card.vorpaudio"});
  EXPECT_EQ(contents(path), "old card");
}

// A failing append reports the write failure; finish afterwards also fails with some text, and the
// old file stays whole.
TEST_F(FileWritingTest, APartThatCannotBeWrittenFailsAndLeavesTheOldFile) {
  const std::string path = folder.write("card.vorpaudio", "old card");
  auto writing = start(path);
  std::string failure;
  {
    FileSizeLimit limit(4096);
    const Bytes part(100000, 7);
    failure = failureTextOf(loop, writing->append(part));
  }
  EXPECT_EQ(failure,
            "failed to write bytes to file at path: " + path + " with error: File too large (os error 27)");
  EXPECT_NE(failureTextOf(loop, writing->finish()), "");
  EXPECT_EQ(contents(path), "old card");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"card.vorpaudio"});
}

// With sub refusing new files, the parts are kept until finish and the whole file is written in
// place then.
TEST_F(FileWritingTest, AFolderThatTakesNoNewFilesGetsTheWholeFileInPlace) {
  const std::string sub = folder.makeFolder("sub");
  const std::string path = folder.write("sub/card.vorpaudio", "old card");
  ReadOnlyEntry locked(sub);
  if (!locked.applied()) GTEST_SKIP() << "cannot make a folder read-only here";
  {
    auto tooLarge = start(path);
    appendAll(*tooLarge, {std::string(50000, 'n'), std::string(50000, 'n')});
    // The limit comes after the appends, so only the in-place write at finish meets it, and the
    // old bytes must survive its failure.
    FileSizeLimit limit(4096);
    EXPECT_EQ(failureTextOf(loop, tooLarge->finish()),
              "failed to write bytes to file at path: " + path + " with error: File too large (os error 27)");
  }
  EXPECT_EQ(contents(path), "old card");
  auto writing = start(path);
  appendAll(*writing, {"the ", "new ", "card"});
  EXPECT_EQ(contents(path), "old card");
  loop.run(writing->finish());
  EXPECT_EQ(contents(path), "the new card");
  EXPECT_EQ(namesIn(sub), std::vector<std::string>{"card.vorpaudio"});
}

// The other name sees the new bytes and the link count is still 2, so the same file was written.
TEST_F(FileWritingTest, AFileWithSeveralNamesIsWrittenThroughAllOfThem) {
  const std::string path = folder.write("card.vorpaudio", "old card");
  const std::string other = folder.file("copy.vorpaudio");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  auto writing = start(path);
  appendAll(*writing, {"the new ", "card"});
  loop.run(writing->finish());
  EXPECT_EQ(contents(other), "the new card");
  EXPECT_EQ(std::filesystem::hard_link_count(path), 2u);
}

// A whole write started after the writing must wait: wholeWritten is still false after finish and
// turns true only after the writing is released.
TEST_F(FileWritingTest, AWholeWriteOfThePathWaitsForTheWritingStartedBefore) {
  const std::string path = folder.file("settings.json");
  auto writing = start(path);
  bool wholeWritten = false;
  spawn(
      [](LocalServices& services, std::string path, bool& written) -> Task<void> {
        co_await services.writeFileText(path, "whole");
        written = true;
      }(services, path, wholeWritten),
      [](std::exception_ptr) { ADD_FAILURE() << "the whole write failed"; });
  appendAll(*writing, {"in ", "parts"});
  loop.run(writing->finish());
  EXPECT_FALSE(wholeWritten);
  writing.reset();
  loop.runUntil([&] { return wholeWritten; });
  EXPECT_EQ(contents(path), "whole");
}

TEST_F(FileWritingTest, RefusedPathsFailAtTheStart) {
  // Both paths are refused when the writing starts, and nothing is created in the folder.
  EXPECT_NE(failureTextOf(loop, services.startFileWrite(folder.file("missing/card.vorpaudio"))), "");
  EXPECT_NE(failureTextOf(loop, services.startFileWrite(folder.file("a/../card.vorpaudio"))), "");
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

}  // namespace
}  // namespace vorp
