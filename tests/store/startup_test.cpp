// Start-up: the settings cases, the library listing with its filters, order and superseding.
#include <algorithm>
#include <fstream>
#include <iterator>

#include <unicode/locid.h>

#include "model/notes.h"
#include "store/store_fixture.h"

namespace vorp {
namespace {

// Each case holds a test name, the settings.json text (none means no file is written) and whether
// the flag is expected to be set.
struct SettingsCase {
  const char* name;
  std::optional<std::string> instrumentText;  // none: no file
  bool couldNotLoad;
};

class SettingsStartUp : public StoreTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(SettingsStartUp, SetsTheFlagUnlessTheLibraryFolderIsUsable) {
  const auto& param = GetParam();
  std::string text = param.instrumentText.value_or("");
  // The first LIBRARY in the text is replaced by the real library folder; 7 is the length of
  // LIBRARY.
  if (auto at = text.find("LIBRARY"); at != std::string::npos) text.replace(at, 7, library);
  if (param.instrumentText) dir.write("data/Trumel Audio/Vorped/settings.json", text);
  start();
  auto snap = snapshot();
  EXPECT_EQ(snap["couldNotLoadSettings"], param.couldNotLoad);
  // waveformsPath is empty whenever the flag is set. canSaveSelectedCardAs is false because no
  // card has been made yet.
  EXPECT_EQ(snap["waveformsPath"], param.couldNotLoad ? "" : library);
  EXPECT_FALSE(snap["canSaveSelectedCardAs"]);
}

// Only the case naming the real library folder is usable. Text that is not JSON, a non-object, or
// a WaveformsPath that is missing, empty, relative or a number all set the flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsStartUp,
    ::testing::Values(SettingsCase{"missing", std::nullopt, true}, SettingsCase{"notJson", "{oops", true},
                      SettingsCase{"noWaveformsPath", R"({"Other": 1})", true},
                      SettingsCase{"emptyWaveformsPath", R"({"WaveformsPath": ""})", true},
                      SettingsCase{"relativeWaveformsPath", R"({"WaveformsPath": "cards"})", true},
                      SettingsCase{"numberWaveformsPath", R"({"WaveformsPath": 5})", true},
                      SettingsCase{"notAnObject", R"([1, 2])", true},
                      SettingsCase{"usable", R"({"WaveformsPath": "LIBRARY"})", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, CommandsThatNeedTheSettingsAreRefusedWhileTheyCouldNotBeLoaded) {
  // No settings were written, so start-up cannot load them. openCard and importBin then reach no
  // service, and the refusal is logged.
  start();
  send("openCard");
  send("importBin");
  EXPECT_TRUE(services.calls().empty());
  EXPECT_TRUE(logged("store|openCard ignored: the settings could not be loaded"));
}

TEST_F(StoreTest, EditorSettingsGiveTheDialogsTheirDefaultPaths) {
  // The unknown Extra key does not stop the editor settings from being read: CardPath becomes the
  // open dialog's default path.
  writeStandardSettings(Json{{"CardPath", "/x/last.vorpaudioproj"}, {"Extra", 1}});
  start();
  services.answerOpen(std::nullopt);
  send("openCard");
  ASSERT_EQ(services.calls().size(), 1u);
  EXPECT_EQ(services.calls()[0].open.defaultPath, "/x/last.vorpaudioproj");
  EXPECT_EQ(services.calls()[0].open.filters, projectFileFilters());
}

TEST_F(StoreTest, WithoutAnEditorSettingsFileTheDefaultsHoldAndAChosenPathIsWrittenBack) {
  writeStandardSettings();
  start();
  EXPECT_FALSE(snapshot()["couldNotLoadSettings"]);
  // Choosing a file writes its path back even though the file is not a valid project, creating the
  // editor settings file with the other two paths empty.
  auto path = dir.write("elsewhere.vorpaudioproj", "not json");
  services.answerOpen(std::vector<std::string>{path});
  send("openCard");
  EXPECT_EQ(services.calls()[0].open.defaultPath, "");
  auto saved = Json::parse(std::ifstream(settingsFolder() + "/card-library-manager-settings.json"));
  EXPECT_EQ(saved, (Json{{"CardPath", path}, {"WaveformPath", ""}, {"SamplePath", ""}}));
}

// An editor settings file the editor refuses, or cannot write back as it stands, is rewritten only when the
// user picks a path that differs from the one held.
TEST_F(StoreTest, TheEditorSettingsFileIsRewrittenOnlyForAChangedPath) {
  const std::string settingsFile = "data/Trumel Audio/Vorped/card-library-manager-settings.json";
  // Reads the raw bytes, so an equality check catches any rewrite at all.
  auto fileText = [&] {
    std::ifstream in(dir.file(settingsFile), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  writeStandardSettings();
  // 30,000 levels of nesting go past the logged 512-level limit. With the dialog cancelled and a
  // card created, the file bytes stay exactly as written.
  const std::string deep = std::string(30'000, '[') + std::string(30'000, ']');
  dir.write(settingsFile, deep);
  start();
  EXPECT_TRUE(logged("Invalid editor settings file: nested deeper than 512 levels"));
  services.answerOpen(std::nullopt);
  send("openCard");
  send("createNewCard");
  EXPECT_TRUE(fileText() == deep);

  auto project = dir.write("a.vorpaudioproj", "not json");
  // 1e400 does not fit in a double. CardPath is still taken from the file, and choosing that same
  // path leaves the text untouched.
  const std::string huge = R"({"CardPath": )" + Json(project).dump() + R"(, "Zoom": 1e400})";
  dir.write(settingsFile, huge);
  start();
  services.answerOpen(std::vector<std::string>{project});
  send("openCard");
  EXPECT_EQ(fileText(), huge);
  auto other = dir.write("b.vorpaudioproj", "not json");
  services.answerOpen(std::vector<std::string>{other});
  send("openCard");
  // Choosing a different path rewrites the file with four-space indentation and the new CardPath,
  // and Zoom is written as null.
  EXPECT_EQ(fileText(), "{\n    \"CardPath\": " + Json(other).dump() + ",\n    \"Zoom\": null\n}");
}

// Files are listed by card name under en_US collation: alpha-dump, then beta, then Beta.
// C.VORPAUDIO, with its upper-case extension, and notes.txt are not listed. The damaged file,
// whose leading text is one character short, is logged instead.
TEST_F(StoreTest, TheLibraryListsCardImagesAndDumpsOnlyInCollationOrder) {
  writeStandardSettings();
  dir.write("library/A.vorpaudio", cardImageHeader(1001, "beta", 2));
  dir.write("library/B.bin", cardDump(1002, "alpha-dump"));
  dir.write("library/notes.txt", "hello");
  dir.write("library/C.VORPAUDIO", cardImageHeader(1003, "gamma", 1));
  dir.write("library/damaged.vorpaudio", "VORPSRO");
  dir.write("library/D.vorpaudio", cardImageHeader(42, "Beta", 1));
  // The C locale collates by code point; a real user's locale does not.
  UErrorCode status = U_ZERO_ERROR;
  // The default locale is changed only around start(), which builds the listing, and is then
  // restored so later tests keep their own locale.
  auto before = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  start();
  icu::Locale::setDefault(before, status);
  auto snap = snapshot();
  std::vector<std::string> names;
  for (const auto& entry : snap["library"]) names.push_back(entry["filename"]);
  // Collation puts lower case before upper case of the same letter, where byte order would not.
  EXPECT_EQ(names, (std::vector<std::string>{"B.bin", "A.vorpaudio", "D.vorpaudio"}));
  EXPECT_EQ(snap["library"][0], (Json{{"filename", "B.bin"},
                                      {"cardID", 1002},
                                      {"cardName", "alpha-dump"},
                                      {"numWaveforms", 0},
                                      {"canDelete", true},
                                      {"isCard", true}}));
  // The third entry, D.vorpaudio with card ID 42, is reported as not deletable.
  EXPECT_EQ(snap["library"][2]["canDelete"], false);
  EXPECT_TRUE(logged("damaged.vorpaudio"));
}

// Each case holds a default locale and the card names in the order expected under it.
struct CollationCase {
  const char* locale;  // ICU's default locale while the store starts
  std::vector<std::string> names;
};

class LibraryCollation : public StoreTest, public ::testing::WithParamInterface<CollationCase> {};

// Four names are used: a lower-case one, two capitalised ones and one starting with a non-ASCII
// letter. Together they show whether the listing follows collation or code points.
TEST_P(LibraryCollation, FollowsTheUsersLocaleAndTheRootOrderInPlaceOfThePosixOne) {
  writeStandardSettings();
  dir.write("library/1.vorpaudio", cardImageHeader(1001, "Zebra", 1));
  // Card images hold Latin-1 names: 0xD6 is a capital O with diaeresis.
  dir.write("library/2.vorpaudio", cardImageHeader(1002, "\xD6l", 1));
  dir.write("library/3.vorpaudio", cardImageHeader(1003, "apple", 1));
  dir.write("library/4.vorpaudio", cardImageHeader(1004, "Banana", 1));
  UErrorCode status = U_ZERO_ERROR;
  auto before = icu::Locale::getDefault();
  icu::Locale::setDefault(icu::Locale(GetParam().locale), status);
  start();
  icu::Locale::setDefault(before, status);
  auto snap = snapshot();
  std::vector<std::string> names;
  for (const auto& entry : snap["library"]) names.push_back(entry["cardName"]);
  EXPECT_EQ(names, GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LibraryCollation,
    ::testing::Values(
        // What LANG=C.UTF-8 gives; by code point the order would be Banana, Zebra, apple, then the umlaut.
        CollationCase{"en_US_POSIX", {"apple", "Banana", "\u00D6l", "Zebra"}},
        CollationCase{"en_US", {"apple", "Banana", "\u00D6l", "Zebra"}},
        // Swedish sorts O with diaeresis after Z: the user's own locale is kept.
        CollationCase{"sv_SE", {"apple", "Banana", "Zebra", "\u00D6l"}}),
    [](const auto& info) {
      std::string name = info.param.locale;
      // Underscores are dropped from the test name, so en_US_POSIX becomes enUSPOSIX.
      name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
      return name;
    });

// Two cards both named Same are each listed, so equal names are not merged.
TEST_F(StoreTest, EntriesWithTheSameNameAreBothListed) {
  writeStandardSettings();
  dir.write("library/A.vorpaudio", cardImageHeader(1001, "Same", 1));
  dir.write("library/B.vorpaudio", cardImageHeader(1002, "Same", 1));
  start();
  EXPECT_EQ(snapshot()["library"].size(), 2u);
}

// A's header read is held, so the first listing shows only B. Deleting B, confirmed with yes,
// starts a second listing, which gives two held reads of A. After both finish, A appears once
// rather than once per listing, and B is gone.
TEST_F(StoreTest, TwoQuickListingsLeaveOneEntryPerFile) {
  writeStandardSettings();
  auto slow = dir.write("library/A.vorpaudio", cardImageHeader(1001, "Slow", 1));
  dir.write("library/B.bin", cardDump(1002, "Gone"));
  services.holdReadsOf(slow);
  start();
  EXPECT_EQ(snapshot()["library"].size(), 1u);  // B only; A's header is still being read

  // Deleting B lists the folder again while the first listing still reads A.
  services.answerYesNo(true);
  send("deleteCard", {{"filename", "B.bin"}});
  // Both listings are now waiting on A's header.
  EXPECT_EQ(services.heldReadCount(), 2u);
  services.releaseHeldReads();
  settle();
  auto library = snapshot()["library"];
  ASSERT_EQ(library.size(), 1u);
  EXPECT_EQ(library[0]["filename"], "A.vorpaudio");
  EXPECT_EQ(boxes().back(), "showMessage: Card deleted (Success, info)");
}

}  // namespace
}  // namespace vorp
