// Where the settings files lie on each platform, reading the instrument's settings, and loading and saving
// the editor's own with its defaults, extra keys and layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "cardfiles/settings_files.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

TEST(SettingsPaths, FollowEachPlatformsRule) {
  struct Case {
    std::string what;
    LocalServicesOptions options;
    std::string instrument;
    std::string editor;
  };
  // Both files share one folder and differ only in name; on Linux a given dataHome replaces
  // ~/.local/share, and its trailing slash gives no doubled separator.
  const Case cases[] = {
      {"windows",
       {.style = PathStyle::windows, .dataHome = "C:\\Users\\u\\AppData\\Local", .platform = "windows"},
       "C:\\Users\\u\\AppData\\Local\\Trumel Audio\\Vorped\\settings.json",
       "C:\\Users\\u\\AppData\\Local\\Trumel Audio\\Vorped\\card-library-manager-settings.json"},
      {"macos",
       {.homeDir = "/Users/u", .platform = "macos"},
       "/Users/u/Library/Application Support/Trumel Audio/Vorped/settings.json",
       "/Users/u/Library/Application Support/Trumel Audio/Vorped/card-library-manager-settings.json"},
      {"linux",
       {.homeDir = "/home/u", .platform = "linux"},
       "/home/u/.local/share/Trumel Audio/Vorped/settings.json",
       "/home/u/.local/share/Trumel Audio/Vorped/card-library-manager-settings.json"},
      {"linux with its own data home",
       {.dataHome = "/data/", .homeDir = "/home/u", .platform = "linux"},
       "/data/Trumel Audio/Vorped/settings.json",
       "/data/Trumel Audio/Vorped/card-library-manager-settings.json"},
  };
  for (const Case& c : cases) {
    // Each case gets its own loop and services, so one platform's options never reach the next.
    PlainLoop loop;
    ScriptedServices services(loop, c.options);
    EXPECT_EQ(loop.run(instrumentSettingsPath(services)), c.instrument) << c.what;
    EXPECT_EQ(loop.run(editorSettingsPath(services)), c.editor) << c.what;
  }
}

TEST(SettingsPaths, AnUnknownPlatformHasNone) {
  PlainLoop loop;
  ScriptedServices services(loop, {.homeDir = "/home/u", .platform = "freebsd"});
  // Runs the path task inside errorMessageOf, so a failure thrown while the loop runs it becomes
  // the returned text.
  auto failure = [&](Task<std::string> path) {
    return errorMessageOf([&] { return loop.run(std::move(path)); });
  };
  EXPECT_EQ(failure(instrumentSettingsPath(services)), "Unsupported platform");
  EXPECT_EQ(failure(editorSettingsPath(services)), "Unsupported platform");
  // The readers fail too without a path; loadEditorSettings, which falls back to defaults for a
  // bad file, still throws here.
  EXPECT_THROW(loop.run(readInstrumentSettings(services)), VorpError);
  EXPECT_THROW(loop.run(loadEditorSettings(services)), VorpError);
}

class SettingsFiles : public ::testing::Test {
 protected:
  // Creates the folder the linux rule puts under dataHome, so writeSettings and saves land where
  // the services look.
  SettingsFiles() { folder = dir.makeFolder("Trumel Audio/Vorped"); }

  std::string writeSettings(std::string_view name, std::string_view text) {
    return dir.write("Trumel Audio/Vorped/" + std::string(name), text);
  }
  std::string readEditorFile() {
    // Binary mode keeps the bytes exactly as written, so line endings are compared as they are.
    std::ifstream in(folder + "/card-library-manager-settings.json", std::ios::binary);
    EXPECT_TRUE(in);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool logged(std::string_view part) const {
    for (const std::string& line : services.logLines())
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  PlainLoop loop;
  TempDir dir;
  std::string folder;
  // Declared after loop and dir, because members start in declaration order and this initializer
  // uses both.
  ScriptedServices services{loop, {.dataHome = dir.path(), .platform = "linux"}};
};

TEST_F(SettingsFiles, InstrumentSettingsAreReturnedAsParsed) {
  writeSettings("settings.json", R"({"Other": [1, 2], "WaveformsPath": "/cards"})");
  auto settings = loop.run(readInstrumentSettings(services));
  EXPECT_EQ(settings["WaveformsPath"], "/cards");
  // The file's first key stays first, so the parsed object keeps the file's key order.
  EXPECT_EQ(settings.begin().key(), "Other");
}

TEST_F(SettingsFiles, InstrumentSettingsWithoutTheLibraryFolderAreNoFailure) {
  // A leading UTF-8 byte order mark is skipped, and an object without WaveformsPath is returned as
  // it is rather than refused.
  writeSettings("settings.json", "\xEF\xBB\xBF{}");
  EXPECT_EQ(loop.run(readInstrumentSettings(services)), nlohmann::ordered_json::object());
}

TEST_F(SettingsFiles, UnreadableInstrumentSettingsFail) {
  // No file fails from the host; cut-off JSON fails as a syntax error; 100000 unclosed brackets
  // hit the 512-level limit before the text runs out.
  EXPECT_THROW(loop.run(readInstrumentSettings(services)), HostFailure);
  writeSettings("settings.json", "{\"WaveformsPath\": ");
  EXPECT_THROW(loop.run(readInstrumentSettings(services)), JsonSyntaxError);
  writeSettings("settings.json", "{\"WaveformsPath\": \"/cards\", \"x\": " + std::string(100'000, '['));
  EXPECT_EQ(errorMessageOf([&] { return loop.run(readInstrumentSettings(services)); }),
            "Invalid instrument settings file: nested deeper than 512 levels");
}

TEST_F(SettingsFiles, NumbersPastADoublesRangeKeepTheOtherKeysAndAreWrittenBackAsNull) {
  // 2e308 is past the largest double, so it loads as infinity; JSON has no infinity, so the log
  // and the saved file show null while CardPath survives.
  writeSettings("card-library-manager-settings.json", R"({"CardPath": "/c/a.vorpaudioproj", "Zoom": 2e308})");
  EditorSettings settings = loop.run(loadEditorSettings(services));
  EXPECT_EQ(settings["CardPath"], "/c/a.vorpaudioproj");
  EXPECT_EQ(settings["Zoom"].get<double>(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(logged("Editor settings loaded: {\"CardPath\":\"/c/a.vorpaudioproj\",\"Zoom\":null}"));
  loop.run(saveEditorSettings(services, settings));
  // Saves indent by four spaces and end without a newline.
  EXPECT_EQ(readEditorFile(), "{\n    \"CardPath\": \"/c/a.vorpaudioproj\",\n    \"Zoom\": null\n}");
}

TEST_F(SettingsFiles, NoEditorSettingsFileGivesFreshDefaults) {
  // With no file the three default keys come back in this order, and the open failure goes only to
  // the log.
  EditorSettings settings = loop.run(loadEditorSettings(services));
  EXPECT_EQ(settings.dump(), R"({"CardPath":"","WaveformPath":"","SamplePath":""})");
  EXPECT_TRUE(logged("failed to open file"));
  settings["CardPath"] = "/x";
  // Changing loaded settings leaves later defaults untouched, so each call yields its own value.
  EXPECT_EQ(defaultEditorSettings()["CardPath"], "");
}

TEST_F(SettingsFiles, BrokenEditorSettingsGiveTheDefaultsWithTheFaultInTheLog) {
  struct Case {
    std::string text;
    std::string fault;
  };
  // Text that does not parse, the empty text included, logs a syntax error; JSON that parses to an
  // array, null or a number logs that it is no object; every case still returns the defaults.
  const Case cases[] = {
      {"{\"CardPath\": ", "SyntaxError: "},
      {"", "SyntaxError: "},
      {"[\"CardPath\"]", "does not hold a JSON object"},
      {"null", "does not hold a JSON object"},
      {"42", "does not hold a JSON object"},
      {std::string(100'000, '[') + std::string(100'000, ']'),
       "Error: Invalid editor settings file: nested deeper than 512 levels"},
  };
  for (const Case& c : cases) {
    writeSettings("card-library-manager-settings.json", c.text);
    EXPECT_EQ(loop.run(loadEditorSettings(services)), defaultEditorSettings()) << c.text;
    EXPECT_TRUE(logged(c.fault)) << c.text;
  }
}

TEST_F(SettingsFiles, ExtraKeysAreKeptInTheirOrderAndWrittenBack) {
  writeSettings("card-library-manager-settings.json",
                "\xEF\xBB\xBF{\"CardPath\": \"C:\\\\cards\\\\a.vorpaudioproj\", \"Zoom\": {\"level\": 2}}");
  EditorSettings settings = loop.run(loadEditorSettings(services));
  // Only the file's own keys come back: the missing defaults are not merged in, the byte order
  // mark is dropped and the nested Zoom object is kept whole.
  EXPECT_EQ(settings.dump(), R"({"CardPath":"C:\\cards\\a.vorpaudioproj","Zoom":{"level":2}})");
  settings["SamplePath"] = "/s/kick.wav";
  // A key added after loading is written after the loaded ones.
  loop.run(saveEditorSettings(services, settings));
  EXPECT_EQ(readEditorFile(),
            "{\n"
            "    \"CardPath\": \"C:\\\\cards\\\\a.vorpaudioproj\",\n"
            "    \"Zoom\": {\n"
            "        \"level\": 2\n"
            "    },\n"
            "    \"SamplePath\": \"/s/kick.wav\"\n"
            "}");
}

TEST_F(SettingsFiles, TheDefaultsAreWrittenAsFiveLines) {
  loop.run(saveEditorSettings(services, defaultEditorSettings()));
  EXPECT_EQ(readEditorFile(),
            "{\n    \"CardPath\": \"\",\n    \"WaveformPath\": \"\",\n    \"SamplePath\": \"\"\n}");
}

TEST_F(SettingsFiles, AFailedSaveGoesToTheLogOnly) {
  // Removing the folder makes the open fail; the save keeps it from the caller and logs the file
  // name with the reason.
  std::filesystem::remove_all(dir.file("Trumel Audio"));
  EXPECT_NO_THROW(loop.run(saveEditorSettings(services, defaultEditorSettings())));
  EXPECT_TRUE(logged("card-library-manager-settings.json: failed to open file"));
}

}  // namespace
}  // namespace vorp
