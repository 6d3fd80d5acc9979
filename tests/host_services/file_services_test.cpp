// The file services against a temporary folder: results, every failure that can be provoked here, and the
// whole-file replace of writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "file_size_limit.h"
#include "host/services/local_services.h"
#include "read_only_entry.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

namespace fs = std::filesystem;

// Each test gets its own loop, temporary folder and services; services is declared last because it
// takes the loop, so it is built after it and destroyed before it.
class FileServices : public testing::Test {
 protected:
  template <typename T>
  std::string failureOf(Task<T> task) {
    // Yields the HostFailure text, or "" when the task succeeds.
    return failureTextOf(loop, std::move(task));
  }

  // Binary mode keeps bytes such as 0x01 and empty files exact; an unreadable path gives "".
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  // Sorted so listings compare regardless of directory order; tests use it to show that a write
  // left no stray or temporary file beside its target.
  std::vector<std::string> namesIn(const std::string& path) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  PlainLoop loop;
  TempDir folder;
  LocalServices services{loop};
};

// Bytes come back raw, 0x00 and 0xFF included; text reading drops a leading UTF-8 byte order mark
// and turns the invalid byte 0xE9 into the replacement character; an empty file gives empty Bytes,
// not a failure.
TEST_F(FileServices, ReadsWholeFilesAsBytesAndText) {
  Bytes bytes{0x00, 0xFF, 0x52, 0x0A};
  std::string path = folder.write("a.bin", bytes);
  EXPECT_EQ(loop.run(services.readFileBytes(path)), bytes);
  folder.write("bom.txt", "\xEF\xBB\xBF{\"a\":1}");
  EXPECT_EQ(loop.run(services.readFileText(folder.file("bom.txt"))), "{\"a\":1}");
  folder.write("latin1.txt", "caf\xE9");
  EXPECT_EQ(loop.run(services.readFileText(folder.file("latin1.txt"))), "caf\xEF\xBF\xBD");
  folder.write("empty.txt", "");
  EXPECT_EQ(loop.run(services.readFileBytes(folder.file("empty.txt"))), Bytes{});
}

// Offset 7 with room 10 returns only the 3 bytes past the offset; an offset at the end or at 2^40
// returns count 0 without failing; room 0 reads nothing; fileSize is 10 every time.
TEST_F(FileServices, ReadsPartOfAFileWithTheFilesSize) {
  const std::string path = folder.write("a.bin", Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  struct Case {
    std::uint64_t offset;
    std::size_t room;
    Bytes expected;
  };
  for (const Case& c : std::vector<Case>{{0, 4, {1, 2, 3, 4}},
                                         {6, 4, {7, 8, 9, 10}},
                                         {7, 10, {8, 9, 10}},  // what the file holds past the offset
                                         {10, 4, {}},
                                         {1ull << 40, 4, {}},
                                         {3, 0, {}}}) {
    // The buffer is prefilled with 0xEE so any byte written past count would show.
    Bytes room(c.room, 0xEE);
    const FileRange read = loop.run(services.readFileRange(path, c.offset, room));
    EXPECT_EQ(read.fileSize, 10u) << c.offset;
    EXPECT_EQ(Bytes(room.begin(), room.begin() + static_cast<std::ptrdiff_t>(read.count)), c.expected)
        << c.offset;
    EXPECT_TRUE(std::all_of(room.begin() + static_cast<std::ptrdiff_t>(read.count), room.end(),
                            [](std::uint8_t b) { return b == 0xEE; }))
        << "bytes past the count are left as they were, offset " << c.offset;
  }
}

// A missing path fails at the open for all three reads.
TEST_F(FileServices, ReadFailuresNameThePathAndTheSystemError) {
  std::string missing = folder.file("missing.wav");
  Bytes room(4);
  EXPECT_EQ(
      failureOf(services.readFileRange(missing, 0, room)),
      "failed to open file at path: " + missing + " with error: No such file or directory (os error 2)");
  EXPECT_EQ(
      failureOf(services.readFileBytes(missing)),
      "failed to open file at path: " + missing + " with error: No such file or directory (os error 2)");
  EXPECT_EQ(
      failureOf(services.readFileText(missing)),
      "failed to open file at path: " + missing + " with error: No such file or directory (os error 2)");
  // A folder opens, so its failure carries the "read file as text" wording even for the byte and
  // range reads.
  std::string sub = folder.makeFolder("sub");
  EXPECT_EQ(failureOf(services.readFileBytes(sub)),
            "failed to read file as text at path: " + sub + " with error: Is a directory (os error 21)");
  EXPECT_EQ(failureOf(services.readFileText(sub)),
            "failed to read file as text at path: " + sub + " with error: Is a directory (os error 21)");
  EXPECT_EQ(failureOf(services.readFileRange(sub, 0, room)),
            "failed to read file as text at path: " + sub + " with error: Is a directory (os error 21)");
}

// A new path is created, a 1000-byte file rewritten as "{}" keeps no tail of the old bytes, and
// empty text leaves zero bytes.
TEST_F(FileServices, WritesCreateFilesAndReplaceLongerOnes) {
  std::string path = folder.file("card.bin");
  loop.run(services.writeFileBytes(path, Bytes{1, 2, 3}));
  EXPECT_EQ(contents(path), std::string("\x01\x02\x03", 3));
  folder.write("project.vorpaudioproj", std::string(1000, 'x'));
  loop.run(services.writeFileText(folder.file("project.vorpaudioproj"), "{}"));
  EXPECT_EQ(contents(folder.file("project.vorpaudioproj")), "{}");
  loop.run(services.writeFileText(path, ""));
  EXPECT_EQ(contents(path), "");
  // No temporary file remains after the writes.
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"card.bin", "project.vorpaudioproj"}));
}

// Mode 0640 survives the rewrite.
TEST_F(FileServices, AWriteKeepsTheTargetsPermissionsAndWritesThroughALink) {
  std::string target = folder.write("settings.json", "old");
  ::chmod(target.c_str(), 0640);
  loop.run(services.writeFileText(target, "new"));
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // Writing through a symlink changes the target's bytes, and the link stays a link rather than
  // becoming a regular file.
  std::string link = folder.file("link.json");
  fs::create_symlink(target, link);
  loop.run(services.writeFileText(link, "through"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(target), "through");
}

// A missing parent fails at the open, and neither the folder nor a file appears.
TEST_F(FileServices, AWriteIntoAMissingFolderFailsAndCreatesNothing) {
  std::string path = folder.file("nowhere/card.bin");
  EXPECT_EQ(failureOf(services.writeFileBytes(path, Bytes{1})),
            "failed to open file at path: " + path + " with error: No such file or directory (os error 2)");
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

// A regular file used as a folder gives "Not a directory" at the open.
TEST_F(FileServices, AWriteBelowAFileFailsWithTheOpenText) {
  folder.write("plain", "x");
  std::string path = folder.file("plain/card.bin");
  EXPECT_EQ(failureOf(services.writeFileText(path, "y")),
            "failed to open file at path: " + path + " with error: Not a directory (os error 20)");
}

// A folder as the target fails at the open and stays a folder.
TEST_F(FileServices, AWriteOverAFolderFailsWithTheOpenText) {
  std::string sub = folder.makeFolder("sub");
  EXPECT_EQ(failureOf(services.writeFileText(sub, "y")),
            "failed to open file at path: " + sub + " with error: Is a directory (os error 21)");
  EXPECT_TRUE(fs::is_directory(sub));
}

TEST_F(FileServices, AReadOnlyFileIsRefusedAndKept) {
  std::string path = folder.write("locked.bin", "old");
  ReadOnlyEntry locked(path);
  // Skipped where ReadOnlyEntry could not apply the read-only state in this environment.
  if (!locked.applied()) GTEST_SKIP() << "cannot make a file read-only here";
  std::string failure = failureOf(services.writeFileText(path, "new"));
  // Only the prefix is checked, since the system's error text for a refused open may vary.
  EXPECT_TRUE(failure.starts_with("failed to open file at path: " + path + " with error: ")) << failure;
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"locked.bin"});
}

// A folder that refuses new files still lets an existing file in it be rewritten.
TEST_F(FileServices, AFolderThatTakesNoNewFilesStillLetsItsFilesBeWritten) {
  std::string sub = folder.makeFolder("sub");
  std::string path = folder.write("sub/card.bin", "old");
  {
    ReadOnlyEntry locked(sub);
    if (!locked.applied()) GTEST_SKIP() << "cannot make a folder read-only here";
    std::string fresh = folder.file("sub/new.bin");
    std::string failure = failureOf(services.writeFileText(fresh, "x"));
    EXPECT_TRUE(failure.starts_with("failed to open file at path: " + fresh + " with error: ")) << failure;
    loop.run(services.writeFileText(path, "new"));
  }
  EXPECT_EQ(contents(path), "new");
  // Checked after the scope: the refused new.bin was not created and the rewrite left nothing
  // beside card.bin.
  EXPECT_EQ(namesIn(sub), std::vector<std::string>{"card.bin"});
}

TEST_F(FileServices, AWriteThatFailsAfterTheOpenLeavesTheOldBytes) {
  std::string path = folder.write("card.bin", "the good card");
  std::string failure;
  {
    // A 4096-byte limit makes the 100000-byte write fail after the open with "File too large"; the
    // scope lifts the limit again, through FileSizeLimit's destructor, before the checks.
    FileSizeLimit limit(4096);
    failure = failureOf(services.writeFileBytes(path, Bytes(100000, 7)));
  }
  EXPECT_EQ(failure,
            "failed to write bytes to file at path: " + path + " with error: File too large (os error 27)");
  // The old bytes must survive, so the target may not be cut short before the new bytes are fully
  // written.
  EXPECT_EQ(contents(path), "the good card");
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"card.bin"});
}

TEST_F(FileServices, AnOverwriteInPlaceThatWouldPassTheLimitLeavesTheOldBytes) {
  // The folder takes no new files, so the file is overwritten where it is; past the size limit, as on a full
  // disk, that must fail before the old bytes change.
  std::string sub = folder.makeFolder("sub");
  std::string path = folder.write("sub/card.vorpaudio", "the good card");
  std::string failure;
  {
    // Both conditions at once: no new file may be made in sub, and the size limit applies.
    ReadOnlyEntry locked(sub);
    if (!locked.applied()) GTEST_SKIP() << "cannot make a folder read-only here";
    FileSizeLimit limit(4096);
    failure = failureOf(services.writeFileBytes(path, Bytes(100000, 7)));
  }
  EXPECT_EQ(failure,
            "failed to write bytes to file at path: " + path + " with error: File too large (os error 27)");
  EXPECT_EQ(contents(path), "the good card");
  EXPECT_EQ(namesIn(sub), std::vector<std::string>{"card.vorpaudio"});
}

// Both names must see each new text, longer and then shorter, and still share one inode
// afterwards, so the file is kept rather than one name being swapped for a new file.
TEST_F(FileServices, AFileWithSeveralNamesIsWrittenThroughAllOfThem) {
  std::string path = folder.write("card.vorpaudio", "old bytes");
  std::string other = folder.file("copy.vorpaudio");
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  for (std::string text : {"a longer run of new bytes", "short"}) {
    loop.run(services.writeFileText(path, text));
    EXPECT_EQ(contents(path), text);
    EXPECT_EQ(contents(other), text);
  }
  struct stat first {
  }, second{};
  ASSERT_EQ(::stat(path.c_str(), &first), 0);
  ASSERT_EQ(::stat(other.c_str(), &second), 0);
  EXPECT_EQ(first.st_ino, second.st_ino);
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"card.vorpaudio", "copy.vorpaudio"}));
}

// Runs only as root; after ownership passes to another user and group, a rewrite must keep owner,
// group and mode.
TEST_F(FileServices, ARewriteByRootKeepsTheFilesOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root gives files to other users";
  std::string path = folder.write("card.vorpaudio", "old");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  loop.run(services.writeFileText(path, "new"));
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(std::tuple(info.st_uid, info.st_gid, info.st_mode & 07777), std::tuple(65534u, 65534u, 0640u));
  EXPECT_EQ(contents(path), "new");
}

// Write i holds "i " and then (20 - i) * 50000 spaces: write 0 is about 1,000,000 bytes, write 19
// about 50,000; finishing must follow the start order 0..19 and leave "19 " at the front.
TEST_F(FileServices, WritesToOnePathCompleteInTheOrderStarted) {
  std::string path = folder.file("settings.json");
  std::vector<int> finished;
  for (int i = 0; i < 20; ++i) {
    // Larger early writes take longer, so without ordering they would tend to land last.
    std::string text = std::to_string(i) + std::string((20 - i) * 50000, ' ');
    // The lambda captures nothing and takes path and text by value, so they live in the coroutine
    // frame; finished is referenced and outlives every task because runUntilIdle returns only once
    // they are done.
    spawn(
        [](LocalServices& s, std::string p, std::string t, std::vector<int>& done, int index) -> Task<void> {
          co_await s.writeFileText(p, t);
          done.push_back(index);
        }(services, path, text, finished, i));
  }
  loop.runUntilIdle();
  std::vector<int> expected(20);
  for (int i = 0; i < 20; ++i) expected[i] = i;
  EXPECT_EQ(finished, expected);
  EXPECT_TRUE(contents(path).starts_with("19 "));
  EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"settings.json"});
}

TEST_F(FileServices, ListsEntriesWithTheirKinds) {
  folder.write("a.bin", "x");
  folder.write("sub/inner.bin", "x");
  fs::create_symlink(folder.file("a.bin"), folder.file("link"));
  fs::create_symlink(folder.file("gone"), folder.file("dangling"));
  folder.write("bad\xE9name", "x");

  auto entries = loop.run(services.listDirectory(folder.path()));
  // Sorted by name so entry positions do not depend on the order the folder is read in.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  // Five entries were made but four come back: the name holding the non-UTF-8 byte 0xE9 is absent,
  // and sub/inner.bin is not listed because the listing does not descend.
  ASSERT_EQ(entries.size(), 4u);
  auto flags = [](const DirectoryEntry& e) {
    return std::tuple(e.name, e.isDirectory, e.isFile, e.isSymlink);
  };
  EXPECT_EQ(flags(entries[0]), std::tuple("a.bin", false, true, false));
  // Links report their own kind, not the target's: both links have isFile and isDirectory false,
  // even the one pointing at a.bin.
  EXPECT_EQ(flags(entries[1]), std::tuple("dangling", false, false, true));
  EXPECT_EQ(flags(entries[2]), std::tuple("link", false, false, true));
  EXPECT_EQ(flags(entries[3]), std::tuple("sub", true, false, false));

  // An empty folder gives an empty list, not a failure.
  EXPECT_TRUE(loop.run(services.listDirectory(folder.makeFolder("empty"))).empty());
}

TEST_F(FileServices, ListingFailsForAFileOrAMissingFolder) {
  std::string file = folder.write("a.bin", "x");
  EXPECT_EQ(failureOf(services.listDirectory(file)),
            "failed to read directory at path: " + file + " with error: Not a directory (os error 20)");
  std::string missing = folder.file("missing");
  EXPECT_EQ(
      failureOf(services.listDirectory(missing)),
      "failed to read directory at path: " + missing + " with error: No such file or directory (os error 2)");
}

// Existence follows links, so a dangling link counts as absent; a path below a regular file gives
// false rather than a failure.
TEST_F(FileServices, ExistenceFollowsLinks) {
  std::string file = folder.write("a.bin", "x");
  fs::create_symlink(file, folder.file("link"));
  fs::create_symlink(folder.file("gone"), folder.file("dangling"));
  EXPECT_TRUE(loop.run(services.fileExists(file)));
  EXPECT_TRUE(loop.run(services.fileExists(folder.path())));
  EXPECT_TRUE(loop.run(services.fileExists(folder.file("link"))));
  EXPECT_FALSE(loop.run(services.fileExists(folder.file("dangling"))));
  EXPECT_FALSE(loop.run(services.fileExists(folder.file("missing"))));
  EXPECT_FALSE(loop.run(services.fileExists(folder.file("a.bin/below"))));
}

// Removing a link removes only the link: a.bin and sub remain; files and empty folders then go
// too.
TEST_F(FileServices, RemovesFilesLinksAndEmptyFolders) {
  std::string file = folder.write("a.bin", "x");
  std::string sub = folder.makeFolder("sub");
  fs::create_symlink(file, folder.file("file-link"));
  fs::create_symlink(sub, folder.file("folder-link"));
  loop.run(services.removeFile(folder.file("file-link")));
  loop.run(services.removeFile(folder.file("folder-link")));
  EXPECT_EQ(namesIn(folder.path()), (std::vector<std::string>{"a.bin", "sub"}));
  loop.run(services.removeFile(file));
  loop.run(services.removeFile(sub));
  EXPECT_TRUE(namesIn(folder.path()).empty());
}

TEST_F(FileServices, RemovalFailsForAFullFolderOrNothing) {
  folder.write("sub/keep.bin", "x");
  std::string sub = folder.file("sub");
  // A non-empty folder is refused and keeps its contents.
  EXPECT_EQ(failureOf(services.removeFile(sub)),
            "failed to remove path: " + sub + " with error: Directory not empty (os error 39)");
  EXPECT_EQ(namesIn(sub), std::vector<std::string>{"keep.bin"});
  std::string missing = folder.file("missing");
  // A missing path fails at the metadata step, before any removal is tried.
  EXPECT_EQ(
      failureOf(services.removeFile(missing)),
      "failed to get metadata of path: " + missing + " with error: No such file or directory (os error 2)");
}

// A read-only folder refuses removal of its file, and the file stays.
TEST_F(FileServices, RemovalFailsInAFolderThatMayNotChange) {
  std::string file = folder.write("sub/keep.bin", "x");
  ReadOnlyEntry locked(folder.file("sub"));
  if (!locked.applied()) GTEST_SKIP() << "cannot make a folder read-only here";
  std::string failure = failureOf(services.removeFile(file));
  EXPECT_TRUE(failure.starts_with("failed to remove path: " + file + " with error: ")) << failure;
  EXPECT_TRUE(fs::exists(file));
}

TEST_F(FileServices, ANameHoldingABackslashStaysInItsFolder) {
  // On Linux "..\x.vorpaudio" is one name: joined to its folder it leads to that file and nowhere else.
  const std::string library = folder.makeFolder("library");
  const std::string outside = folder.write("x.vorpaudio", "outside");
  folder.write("library/..\\x.vorpaudio", "inside");
  // With the default style, joining keeps the backslash inside the name and puts "/" between the
  // parts.
  const std::string joined = loop.run(services.joinPath({library, "..\\x.vorpaudio"}));
  EXPECT_EQ(joined, library + "/..\\x.vorpaudio");
  EXPECT_EQ(loop.run(services.readFileText(joined)), "inside");
  loop.run(services.removeFile(joined));
  EXPECT_TRUE(namesIn(library).empty());
  EXPECT_EQ(contents(outside), "outside");
}

// A second loop and service set use Windows path style against the same disk.
TEST_F(FileServices, WindowsStylePathsReachTheDisk) {
  PlainLoop windowsLoop;
  LocalServices windows(windowsLoop, {.style = PathStyle::windows});
  // The join leaves no "/" anywhere, the folder's part included; the write, read and existence
  // check all reach folder/card.bin through that path.
  std::string path = windowsLoop.run(windows.joinPath({folder.path(), "card.bin"}));
  EXPECT_EQ(path.find('/'), std::string::npos);
  windowsLoop.run(windows.writeFileText(path, "card"));
  EXPECT_EQ(contents(folder.file("card.bin")), "card");
  EXPECT_EQ(windowsLoop.run(windows.readFileText(path)), "card");
  EXPECT_TRUE(windowsLoop.run(windows.fileExists(path)));
}

}  // namespace
}  // namespace vorp
