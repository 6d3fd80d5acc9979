// The home and local-data folders, and the platform name.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/plain_loop.h"
#include "host/services/app_identifier.h"
#include "host/services/local_services.h"

namespace vorp {
namespace {

// Sets or unsets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  // Any old value is saved before the change, so the destructor can restore it; a null value
  // unsets the variable instead.
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset before is unset again rather than left empty.
  ~ScopedEnvironment() {
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is deleted so that the old value is restored exactly once.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name passed in must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(UserFolders, TheLocalDataFolderEndsInTheIdentifier) {
  EXPECT_EQ(kAppIdentifier, "com.trumelaudio.vorp-card-editor");
  PlainLoop loop;
  // The override's trailing slash is not doubled before the identifier.
  LocalServices fromDataHome(loop, {.dataHome = "/data/share/"});
  EXPECT_EQ(loop.run(fromDataHome.resolveAppLocalDataDir()), "/data/share/com.trumelaudio.vorp-card-editor");
  // With only a home folder, the data folder is .local/share inside it.
  LocalServices fromHome(loop, {.homeDir = "/home/kit"});
  EXPECT_EQ(loop.run(fromHome.resolveAppLocalDataDir()),
            "/home/kit/.local/share/com.trumelaudio.vorp-card-editor");
  EXPECT_EQ(loop.run(fromHome.resolveHomeDir()), "/home/kit");
  // In Windows style the identifier is joined with a backslash.
  LocalServices windows(loop, {.style = PathStyle::windows, .dataHome = R"(C:\Users\u\AppData\Local)"});
  EXPECT_EQ(loop.run(windows.resolveAppLocalDataDir()),
            R"(C:\Users\u\AppData\Local\com.trumelaudio.vorp-card-editor)");
}

TEST(UserFolders, TheEnvironmentGivesTheFoldersWithoutOverrides) {
  PlainLoop loop;
  LocalServices services(loop);
  // Both folders come from the environment here. XDG_DATA_HOME is used only when it is absolute;
  // otherwise HOME/.local/share is used.
  ScopedEnvironment home("HOME", "/home/env");
  {
    ScopedEnvironment dataHome("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(loop.run(services.resolveAppLocalDataDir()), "/xdg/data/com.trumelaudio.vorp-card-editor");
  }
  {
    ScopedEnvironment relative("XDG_DATA_HOME", "relative/data");
    EXPECT_EQ(loop.run(services.resolveAppLocalDataDir()),
              "/home/env/.local/share/com.trumelaudio.vorp-card-editor");
  }
  EXPECT_EQ(loop.run(services.resolveHomeDir()), "/home/env");
}

TEST(UserFolders, WithoutHomeThePasswordDatabaseAnswers) {
  PlainLoop loop;
  LocalServices services(loop);
  // With HOME unset the folder must still resolve; only its being absolute is checked, since the
  // answer depends on the machine.
  ScopedEnvironment home("HOME", nullptr);
  std::string folder = loop.run(services.resolveHomeDir());
  EXPECT_TRUE(folder.starts_with("/")) << folder;
}

TEST(UserFolders, ThePlatformIsLinuxUnlessChosen) {
  PlainLoop loop;
  // Without the option the name is "linux"; the option replaces it as given.
  EXPECT_EQ(LocalServices(loop).osPlatform(), "linux");
  EXPECT_EQ(LocalServices(loop, {.platform = "windows"}).osPlatform(), "windows");
}

}  // namespace
}  // namespace vorp
