/*
 * Builds the byte files that the store tests feed in and implements StoreTest's helpers. wavFile,
 * cardImageHeader and cardDump write their words through put16 and put32, low byte first. The
 * fixture creates the store with scripted services, sends it commands and runs the loop until idle
 * after each one, then reads back its JSON snapshot. start() must run before any snapshot helper,
 * because those helpers go through the store it creates. Each update the store emits is applied to
 * a kept page state, and that state must match a fresh snapshot.
 */
#include "store/store_fixture.h"

#include <algorithm>

#include "store/page_state.h"

namespace vorp {

namespace {

// Low byte first: 0x1234 goes out as 0x34 then 0x12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(value & 0xFF);
  out.push_back(value >> 8);
}

// The low half goes first, so the 32-bit value is little-endian as well.
void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

void putText(std::vector<std::uint8_t>& out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace

// The RIFF size 36 + dataSize counts every byte after the size field: 4 for WAVE, 24 for the fmt
// chunk, 8 for the data chunk header, then the samples. For example, 10 frames give dataSize 20
// and a RIFF size of 56.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& frames, std::uint32_t rate) {
  std::vector<std::uint8_t> out;
  auto dataSize = static_cast<std::uint32_t>(frames.size() * 2);
  putText(out, "RIFF");
  put32(out, 36 + dataSize);
  putText(out, "WAVEfmt ");
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, rate);
  // These are the byte rate and block align for one channel of two-byte samples: rate * 2 bytes a
  // second, 2 bytes a frame and 16 bits per sample.
  put32(out, rate * 2);
  put16(out, 2);
  put16(out, 16);
  putText(out, "data");
  put32(out, dataSize);
  // The cast writes negative frames in two's complement, so -5 goes out as 0xFFFB.
  for (auto frame : frames) put16(out, static_cast<std::uint16_t>(frame));
  return out;
}

// The header holds only the leading text, the ID, the name length, the name bytes as given with no
// terminator, and the waveform count.
std::vector<std::uint8_t> cardImageHeader(std::uint16_t cardID, const std::string& name,
                                          std::uint16_t waveforms) {
  std::vector<std::uint8_t> out;
  putText(out, "VORPSROM");
  put16(out, cardID);
  put16(out, static_cast<std::uint16_t>(name.size()));
  putText(out, name);
  put16(out, waveforms);
  return out;
}

// Starts from 64 zeroed bytes, puts the ID high byte first and the name padded with spaces or cut
// to ten characters, then exchanges every byte pair.
std::vector<std::uint8_t> cardDump(std::uint16_t cardID, const std::string& name) {
  // The card's structure reads big-endian once the two bytes of every word are exchanged.
  std::vector<std::uint8_t> view(64, 0);
  view[8] = cardID >> 8;
  view[9] = cardID & 0xFF;
  view[13] = 0;  // no waveforms
  std::string title = name;
  title.resize(10, ' ');
  std::copy(title.begin(), title.end(), view.begin() + 14);
  // The bound i + 1 < size keeps each pair in range; because 64 is even, every byte takes part in
  // a swap.
  for (std::size_t i = 0; i + 1 < view.size(); i += 2) std::swap(view[i], view[i + 1]);
  return view;
}

// The services keep their data home inside the temporary folder, so the settings files written
// under data are the ones the store reads.
StoreTest::StoreTest() : services(loop, LocalServicesOptions{.dataHome = dir.file("data")}) {}

// The store is destroyed first and the loop is drained afterwards, so work the store queued runs
// before the loop and the services go.
StoreTest::~StoreTest() {
  store.reset();
  loop.runUntilIdle();
}

std::string StoreTest::settingsFolder() const {
  return dir.file("data/Trumel Audio/Vorped");
}

void StoreTest::writeSettings(const Json& instrument, const std::optional<Json>& editor) {
  dir.write("data/Trumel Audio/Vorped/settings.json", instrument.dump());
  if (editor) dir.write("data/Trumel Audio/Vorped/card-library-manager-settings.json", editor->dump());
}

void StoreTest::writeStandardSettings(const std::optional<Json>& editor) {
  writeSettings({{"WaveformsPath", library}}, editor);
}

void StoreTest::start() {
  // Card IDs count up from 1000, one per new card, so tests get known IDs in order.
  StoreOptions options{.newCardID = [this] { return nextCardID++; }};
  store = std::make_unique<AppStore>(services, loop, std::move(options));
  // The page state starts from a full snapshot taken before the listener is set, so every later
  // update is applied on top of a matching base.
  pageState = snapshot();
  store->setUpdateListener([this](const std::string& text) {
    auto update = Json::parse(text);
    pageState = applyUpdate(pageState, update);
    EXPECT_EQ(pageState, snapshot()) << "after the update " << text;
    sentUpdates.push_back(std::move(update));
    updates.push_back(pageState);
  });
  // Running the loop until idle lets start-up work finish, such as reading the library's file
  // headers, before the test looks at the snapshot.
  settle();
}

void StoreTest::send(std::string_view action, const Json& args) {
  store->command(action, args);
  settle();
}

void StoreTest::makeCardWithSample(const std::string& wavName, std::size_t frames) {
  auto path = dir.write(wavName, wavFile(std::vector<std::int16_t>(frames, 100)));
  send("createNewCard");
  send("newWaveform", {{"cardId", selectedCardId()}});
  services.answerOpen(std::vector<std::string>{path});
  send("loadSample", {{"cardId", selectedCardId()}, {"waveformId", waveformId(0)}});
  // The dialog calls are printed on failure, so a load that did not add the sample shows its error
  // message.
  ASSERT_EQ(snapshot()["selectedCard"]["waveforms"][0]["samples"].size(), 1u)
      << ::testing::PrintToString(boxes());
}

std::uint64_t StoreTest::selectedCardId() const {
  return snapshot()["selectedCard"]["id"].get<std::uint64_t>();
}

std::uint64_t StoreTest::waveformId(std::size_t index) const {
  return snapshot()["selectedCard"]["waveforms"][index]["id"].get<std::uint64_t>();
}

std::uint64_t StoreTest::sampleId(std::size_t index) const {
  auto snap = snapshot();
  // The samples are read from the waveform at selectedWaveformIndex, so index counts within the
  // selected waveform only.
  return snap["selectedCard"]["waveforms"][snap["selectedWaveformIndex"].get<int>()]["samples"][index]["id"]
      .get<std::uint64_t>();
}

Json StoreTest::selectedSample() const {
  auto snap = snapshot();
  // The snapshot is a non-const copy, so indexing past the end of an empty samples array yields
  // null rather than failing.
  return snap["selectedCard"]["waveforms"][snap["selectedWaveformIndex"].get<int>()]["samples"]
             [snap["selectedSampleIndex"].get<int>()];
}

std::vector<std::string> StoreTest::boxes() const {
  std::vector<std::string> shown;
  for (const auto& call : services.calls()) {
    // Message and yes/no boxes include their text, title and kind; every other service, such as
    // openFileDialog, shows up by name alone.
    if (call.service == "showMessage" || call.service == "askYesNo")
      shown.push_back(call.service + ": " + call.message + " (" + call.box.title + ", " + call.box.kind +
                      ")");
    else
      shown.push_back(call.service);
  }
  return shown;
}

bool StoreTest::logged(std::string_view part) const {
  // Matches any log line containing part anywhere, so a fragment such as a file name is enough.
  return std::any_of(services.logLines().begin(), services.logLines().end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

}  // namespace vorp
