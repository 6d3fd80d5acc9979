// The store under test: real file services on a temporary folder, scripted dialogs, the settings files
// written by the test, and helpers that drive the store through its protocol and read its snapshots.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/plain_loop.h"
#include "store/app_store.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {

using Json = nlohmann::json;

// A mono 16-bit PCM WAV file.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& frames, std::uint32_t rate = 44100);
// The header of a card image: enough for the library listing.
std::vector<std::uint8_t> cardImageHeader(std::uint16_t cardID, const std::string& name,
                                          std::uint16_t waveforms);
// A card dump without waveforms, named by its ten-character title field.
std::vector<std::uint8_t> cardDump(std::uint16_t cardID, const std::string& name);

class StoreTest : public ::testing::Test {
 protected:
  StoreTest();
  ~StoreTest() override;

  // The instrument settings naming `library` as the library folder; the editor settings when given.
  void writeSettings(const Json& instrument, const std::optional<Json>& editor = std::nullopt);
  void writeStandardSettings(const std::optional<Json>& editor = std::nullopt);
  std::string settingsFolder() const;

  // Makes the store and runs its start-up to the end.
  void start();
  Json snapshot() const { return Json::parse(store->snapshotJson()); }
  // Sends one command and runs the loop until nothing is left to do.
  void send(std::string_view action, const Json& args = Json::object());
  void settle() { loop.runUntilIdle(); }

  // A new card with one waveform holding one sample loaded from `wavName` (written into the folder with
  // `frames` frames); the card stays selected with the sample selected.
  void makeCardWithSample(const std::string& wavName, std::size_t frames = 100);
  std::uint64_t selectedCardId() const;
  std::uint64_t waveformId(std::size_t index) const;
  std::uint64_t sampleId(std::size_t index) const;
  Json selectedSample() const;

  // Dialog calls recorded since the last clearCalls(), as "service: message (title, kind)".
  std::vector<std::string> boxes() const;
  bool logged(std::string_view part) const;

  PlainLoop loop;
  TempDir dir;
  std::string library = dir.makeFolder("library");
  ScriptedServices services;
  std::unique_ptr<AppStore> store;
  // The page's state after each update (every one checked against the whole snapshot), and the updates.
  std::vector<Json> updates;
  std::vector<Json> sentUpdates;
  Json pageState;
  double nextCardID = 1000;
};

}  // namespace vorp
