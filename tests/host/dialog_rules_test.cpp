// Where the file dialogs start, how their filters match, and the save dialog's default extension.
#include <gtest/gtest.h>

#include <fnmatch.h>

#include "host/window/dialog_rules.h"

namespace vorp {
namespace {

// A fake disk with only "/", "/music" and "/music/cards" as folders and one project file. Every
// other path is nothing.
PathKind kindOnTestDisk(const std::string& path) {
  if (path == "/music" || path == "/music/cards" || path == "/") return PathKind::folder;
  if (path == "/music/cards/a.vorpaudioproj") return PathKind::file;
  return PathKind::nothing;
}

struct StartCase {
  std::optional<std::string> defaultPath;
  std::optional<std::string> folder;
  std::string fileName;
};

TEST(DialogRules, StartsWhereTheDefaultPathSays) {
  const StartCase cases[] = {
      {std::nullopt, std::nullopt, ""},
      {"", std::nullopt, ""},
      {"/music/cards", "/music/cards", ""},
      {"/music/cards/", "/music/cards", ""},
      {"\\music\\cards", "/music/cards", ""},
      {"/music/cards/a.vorpaudioproj", "/music/cards", "a.vorpaudioproj"},
      {"/music/cards/gone.vorpaudioproj", "/music/cards", "gone.vorpaudioproj"},
      {"/music/missing/x.wav", std::nullopt, "x.wav"},
      {"x.wav", std::nullopt, "x.wav"},
      {"/", "/", ""},
  };
  // A trailing slash is trimmed and backslashes become slashes. A file path, existing or not, in
  // an existing folder splits into folder and name. In a missing folder, or as a bare name, only
  // the name is kept. "/" stays "/".
  for (const auto& c : cases) {
    DialogStart start = dialogStartOf(c.defaultPath, kindOnTestDisk);
    EXPECT_EQ(start.folder, c.folder) << c.defaultPath.value_or("<none>");
    EXPECT_EQ(start.fileName, c.fileName) << c.defaultPath.value_or("<none>");
  }
}

TEST(DialogRules, FiltersMatchWithoutRegardToCase) {
  // Each letter becomes a bracket pair of both cases and digits stay as they are. The whole name
  // must match, so "a.wave" and plain "wav" fail.
  std::string pattern = caseInsensitivePattern("wav");
  EXPECT_EQ(pattern, "*.[wW][aA][vV]");
  for (const char* name : {"a.wav", "B.WAV", "c.Wav"})
    EXPECT_EQ(fnmatch(pattern.c_str(), name, 0), 0) << name;
  for (const char* name : {"a.wave", "wav", "a.flac"})
    EXPECT_NE(fnmatch(pattern.c_str(), name, 0), 0) << name;
  EXPECT_EQ(caseInsensitivePattern("sf2"), "*.[sS][fF]2");
}

TEST(DialogRules, OffersAllFilesWithoutFilters) {
  // No list and an empty list both give a single "All Files" filter of "*". Given filters pass
  // through unchanged.
  EXPECT_EQ(offeredFilters(std::nullopt), (std::vector<FileFilter>{{"All Files", {"*"}}}));
  EXPECT_EQ(offeredFilters(std::vector<FileFilter>{}), (std::vector<FileFilter>{{"All Files", {"*"}}}));
  std::vector<FileFilter> audio = {{"Audio", {"wav", "flac"}}};
  EXPECT_EQ(offeredFilters(audio), audio);
}

TEST(DialogRules, AddsTheFirstFiltersExtensionToANameWithout) {
  std::vector<FileFilter> project = {{"Card Project", {"vorpaudioproj"}}, {"Other", {"txt"}}};
  // Only the first filter's first extension is added, and only when the last path part has no dot.
  // A dot in a folder name does not count, and no filters leave the path alone.
  EXPECT_EQ(withDefaultExtension("/c/Strings", project), "/c/Strings.vorpaudioproj");
  EXPECT_EQ(withDefaultExtension("/c/Strings.old", project), "/c/Strings.old");
  EXPECT_EQ(withDefaultExtension("/c.d/Strings", project), "/c.d/Strings.vorpaudioproj");
  EXPECT_EQ(withDefaultExtension("/c/Strings", std::nullopt), "/c/Strings");
}

}  // namespace
}  // namespace vorp
