// mapFileBytes: the same bytes and failures as readFileBytes, and a clear failure instead of a crash when the
// file shrinks or changes while a reader looks at its mapping.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <variant>
#include <vector>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "host/services/local_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

// Every byte, as a reader that walks the whole file does.
Bytes copyOf(std::span<const std::uint8_t> bytes) {
  return Bytes(bytes.begin(), bytes.end());
}

Bytes patterned(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 4096);
  return bytes;
}

class MappedReads : public testing::Test {
 protected:
  // What a reader copying the whole mapping ends with: the bytes, or the failure text.
  std::variant<Bytes, std::string> readThrough(const FileBytes& file) {
    try {
      return file.read(copyOf);
    } catch (const HostFailure& failure) {
      return std::string(failure.what());
    }
  }

  std::string changedText(const std::string& path) {
    return "failed to read file as text at path: " + path + " with error: the file changed while it was read";
  }

  PlainLoop loop;
  TempDir folder;
  LocalServices services{loop, {.smallestMappedFile = 0}};
};

TEST_F(MappedReads, GiveTheBytesThatAReadGives) {
  for (std::size_t size : {0, 1, 4095, 4096, 100000}) {
    const std::string path = folder.write("f" + std::to_string(size), patterned(size));
    const FileBytes file = loop.run(services.mapFileBytes(path));
    EXPECT_EQ(file.read(copyOf), loop.run(services.readFileBytes(path))) << size;
  }
}

TEST_F(MappedReads, FailAsReadsFail) {
  const std::string missing = folder.file("missing.wav");
  const std::string sub = folder.makeFolder("sub");
  for (const std::string& path : {missing, sub, folder.file("sub/../x.wav")}) {
    EXPECT_EQ(failureTextOf(loop, services.mapFileBytes(path)),
              failureTextOf(loop, services.readFileBytes(path)))
        << path;
  }
}

TEST_F(MappedReads, AFileChangedUnderTheReaderFailsClearly) {
  struct Change {
    std::string what;
    std::function<void(const std::string&)> apply;
    bool noticed;
  };
  constexpr std::size_t kSize = 64 * 4096;
  const Change changes[] = {
      {"truncated to nothing", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 0), 0); }, true},
      {"cut to half", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), kSize / 2), 0); }, true},
      {"grown", [](const std::string& p) { ASSERT_EQ(::truncate(p.c_str(), 2 * kSize), 0); }, true},
      {"rewritten in place",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_WRONLY);
         ASSERT_GE(fd, 0);
         const Bytes other(kSize, 1);
         ASSERT_EQ(::pwrite(fd, other.data(), other.size(), 0), static_cast<ssize_t>(other.size()));
         ::close(fd);
       },
       true},
      // Replacing the file whole leaves the mapped one as it was: the reader sees the old bytes, unmixed.
      {"replaced by a rename",
       [this](const std::string& p) { std::filesystem::rename(folder.write("new", Bytes(kSize, 1)), p); },
       false},
  };
  const Bytes original = patterned(kSize);
  for (const Change& change : changes) {
    const std::string path = folder.write("sample.wav", original);
    const FileBytes file = loop.run(services.mapFileBytes(path));
    change.apply(path);
    const auto outcome = readThrough(file);
    if (change.noticed) {
      EXPECT_EQ(outcome, (std::variant<Bytes, std::string>(changedText(path)))) << change.what;
    } else {
      EXPECT_EQ(outcome, (std::variant<Bytes, std::string>(original))) << change.what;
    }
  }
}

TEST_F(MappedReads, TheChangeWinsOverTheReadersOwnFailure) {
  const auto failureOf = [](const FileBytes& file) -> std::string {
    try {
      file.read([](std::span<const std::uint8_t>) -> int { throw VorpError("Invalid SoundFont file"); });
    } catch (const std::exception& failure) {
      return failure.what();
    }
    return "(no failure)";
  };
  const std::string path = folder.write("bank.sf2", patterned(3 * 4096));
  EXPECT_EQ(failureOf(loop.run(services.mapFileBytes(path))), "Invalid SoundFont file");
  const FileBytes shrunk = loop.run(services.mapFileBytes(path));
  ASSERT_EQ(::truncate(path.c_str(), 0), 0);
  EXPECT_EQ(failureOf(shrunk), changedText(path));
}

TEST_F(MappedReads, MoreMappingsThanGuardsAreReadInstead) {
  // Far more files held mapped at once than the process guards: each is either mapped and notices the
  // truncation, or was read into memory and keeps its bytes. None brings the process down.
  const Bytes original = patterned(2 * 4096);
  std::vector<std::string> paths;
  std::vector<FileBytes> files;
  for (int i = 0; i < 200; ++i) {
    paths.push_back(folder.write("f" + std::to_string(i), original));
    files.push_back(loop.run(services.mapFileBytes(paths.back())));
  }
  int noticed = 0;
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(::truncate(paths[i].c_str(), 0), 0);
    const auto outcome = readThrough(files[i]);
    if (std::holds_alternative<std::string>(outcome)) {
      EXPECT_EQ(std::get<std::string>(outcome), changedText(paths[i]));
      ++noticed;
    } else {
      EXPECT_EQ(std::get<Bytes>(outcome), original);
    }
  }
  EXPECT_GT(noticed, 0);
  EXPECT_LT(noticed, 200);
}

}  // namespace
}  // namespace vorp
