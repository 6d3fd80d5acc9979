// Reads refuse what is not a regular file, and files larger than any the editor reads, at once: a named pipe
// would block the open for ever, a device or a huge sparse file would fill memory without end.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "host/services/file_system.h"
#include "host/services/local_services.h"
#include "support/pipe_unblocker.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

class NonRegularFiles : public testing::Test {
 protected:
  // The failure of each read service at the path, which must be the same for all three.
  std::string readFailure(const std::string& path) {
    const std::string bytes = failureTextOf(loop, services.readFileBytes(path));
    EXPECT_EQ(failureTextOf(loop, services.readFileText(path)), bytes) << path;
    EXPECT_EQ(failureTextOf(loop, services.mapFileBytes(path)), bytes) << path;
    return bytes;
  }

  static std::string readText(const std::string& path, const std::string& error) {
    return "failed to read file as text at path: " + path + " with error: " + error;
  }

  PlainLoop loop;
  TempDir folder;
  LocalServices services{loop, {.smallestMappedFile = 0}};
};

TEST_F(NonRegularFiles, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  const std::string pipe = folder.file("library.vorpaudio");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  PipeUnblocker unblocker(pipe);
  EXPECT_EQ(readFailure(pipe), readText(pipe, "Is a named pipe, not a regular file"));
}

TEST_F(NonRegularFiles, DevicesAndSocketsAreRefused) {
  EXPECT_EQ(readFailure("/dev/zero"), readText("/dev/zero", "Is a character device, not a regular file"));
  EXPECT_EQ(readFailure("/dev/urandom"),
            readText("/dev/urandom", "Is a character device, not a regular file"));

  const std::string socketPath = folder.file("s");
  const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  socketPath.copy(address.sun_path, socketPath.size());
  ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(readFailure(socketPath), "failed to open file at path: " + socketPath +
                                         " with error: No such device or address (os error 6)");
  ::close(listening);
}

TEST_F(NonRegularFiles, AFileLargerThanTheBoundIsRefusedBeforeItIsRead) {
  // Sparse: the sizes cost no disk.
  const std::string path = folder.write("huge.wav", "");
  ASSERT_EQ(::truncate(path.c_str(), 10'000'000'000), 0);
  EXPECT_EQ(readFailure(path), readText(path, "File too large (os error 27)"));

  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kLargestReadFile) + 1), 0);
  EXPECT_EQ(readFailure(path), readText(path, "File too large (os error 27)"));
  ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(kLargestReadFile)), 0);
  const FileBytes largest = loop.run(services.mapFileBytes(path));
  EXPECT_EQ(largest.read([](std::span<const std::uint8_t> bytes) { return bytes.size(); }), kLargestReadFile);
}

}  // namespace
}  // namespace vorp
