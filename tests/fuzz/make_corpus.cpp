// Writes the fuzz targets' corpus into <folder>/<target>/: a few well-formed seeds per reader, made with the
// tests' own builders, and the hostile inputs that once crashed the editor, hung it or exhausted its memory.
// The test command replays every target over its folder; a fuzzing campaign starts from it.
#include <FLAC/stream_encoder.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "card_dump_builder.h"
#include "import/sf2_hostile_banks.h"
#include "import/wav_builder.h"

namespace vorp {
namespace {

namespace fs = std::filesystem;

class Corpus {
 public:
  // Each input goes to folder/target/name; the set records the targets already cleared in this
  // run.
  explicit Corpus(fs::path folder) : folder_(std::move(folder)) {}

  // The first input of a target replaces what its folder held, so the folder holds what this program makes.
  void add(const std::string& target, const std::string& name, const Bytes& bytes) {
    // insert reports true only the first time a target is seen, so its folder is wiped once and
    // later inputs of the same target pile up beside each other.
    if (started_.insert(target).second) fs::remove_all(folder_ / target);
    fs::create_directories(folder_ / target);
    std::ofstream out(folder_ / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The stream's state covers a failed open as well as a failed write, and the error names the
    // file.
    if (!out) throw std::runtime_error("cannot write " + (folder_ / target / name).string());
  }
  void add(const std::string& target, const std::string& name, const std::string& text) {
    add(target, name, Bytes(text.begin(), text.end()));
  }

 private:
  fs::path folder_;
  std::set<std::string> started_;
};

std::string repeated(std::string_view piece, std::size_t count) {
  std::string text;
  // Reserved once at the final size, the piece's length times count.
  text.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// nested(3) is "[[[]]]": depth arrays, each inside the last, all closed again.
std::string nested(std::size_t depth) {
  return repeated("[", depth) + repeated("]", depth);
}

void addWav(Corpus& corpus) {
  // The seeds cover 16-bit mono, 24-bit stereo, format code 3 with 32-bit floats, and 8-bit data
  // behind a junk chunk; the 16- and 24-bit ones hold each width's extreme values.
  corpus.add("wav", "seed-pcm16-mono",
             WavBuilder().fmt({}).data(pcm16({0, 1000, -1000, 32767, -32768})).bytes());
  corpus.add("wav", "seed-pcm24-stereo",
             WavBuilder().fmt({.channels = 2, .bits = 24}).data(pcm24({1, -1, 8388607, -8388608})).bytes());
  corpus.add("wav", "seed-float32",
             WavBuilder().fmt({.code = 3, .bits = 32}).data(float32({0.5f, -1.0f})).bytes());
  corpus.add("wav", "seed-pcm8-after-junk",
             WavBuilder().junk(6).fmt({.bits = 8}).data(pcm8({0, 128, 255})).bytes());
}

// The encoder's write callback: client is the Bytes handed to init_stream, each encoded chunk is
// appended in order, and reporting OK lets encoding go on.
FLAC__StreamEncoderWriteStatus appendEncoded(const FLAC__StreamEncoder*, const FLAC__byte buffer[],
                                             std::size_t count, std::uint32_t, std::uint32_t, void* client) {
  auto& out = *static_cast<Bytes*>(client);
  out.insert(out.end(), buffer, buffer + count);
  return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// A short stream in blocks of 16 samples, so that it has several frames.
Bytes flacStream(unsigned channels, unsigned bits, std::size_t frames) {
  std::vector<FLAC__int32> interleaved(frames * channels);
  for (std::size_t i = 0; i < interleaved.size(); ++i)
    interleaved[i] = static_cast<FLAC__int32>((i * 37) % (1u << (bits - 1)));
  Bytes out;
  FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
  FLAC__stream_encoder_set_channels(encoder, channels);
  FLAC__stream_encoder_set_bits_per_sample(encoder, bits);
  FLAC__stream_encoder_set_sample_rate(encoder, 44100);
  FLAC__stream_encoder_set_blocksize(encoder, 16);
  // Only the write callback is given; seek, tell and metadata are null, and out is the client
  // data.
  FLAC__stream_encoder_init_stream(encoder, appendEncoded, nullptr, nullptr, nullptr, &out);
  // frames counts samples per channel, while interleaved holds frames × channels values.
  FLAC__stream_encoder_process_interleaved(encoder, interleaved.data(), static_cast<std::uint32_t>(frames));
  // finish flushes the last, partial block before the encoder is freed.
  FLAC__stream_encoder_finish(encoder);
  FLAC__stream_encoder_delete(encoder);
  return out;
}

void addFlac(Corpus& corpus) {
  // 100 frames in blocks of 16 give six full blocks and one of four; 50 give three and one of two.
  corpus.add("flac", "seed-16-mono", flacStream(1, 16, 100));
  corpus.add("flac", "seed-24-stereo", flacStream(2, 24, 50));
}

void addSf2(Corpus& corpus) {
  test::Sf2Builder bank;
  // sample returns an index that the zones below refer to through sampleID.
  int a = bank.sample({1, 2, 3, 4, 5, 6}, {.loopStart = 1, .loopEnd = 5});
  int b = bank.sample({7, 8, 9});
  namespace gen = test::gen;
  // The first zone names no sample; the other two split the keys at 60 and 61 between a and b.
  bank.instrument("one", {{{52, 10}},
                          {gen::keyRange(0, 60), {54, 1}, gen::sampleID(a)},
                          {gen::keyRange(61, 127), gen::sampleID(b)}});
  bank.instrument("two", {{gen::keyRange(0, 127), {58, 70}, gen::sampleID(b)}});
  corpus.add("sf2", "seed-two-instruments", bank.build());

  constexpr std::uint32_t frames = 512 * 1024;
  // 512 × 1024 = 524288 frames; here a thousand headers cover the same whole range, and the next
  // input has a thousand whose starts step by one frame.
  corpus.add(
      "sf2", "hostile-headers-over-one-range",
      test::sf2BankOfRanges(frames, std::vector<std::pair<std::uint32_t, std::uint32_t>>(1000, {0, frames})));
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (std::uint32_t i = 0; i < 1000; ++i) ranges.push_back({i, frames});
  corpus.add("sf2", "hostile-headers-over-different-ranges", test::sf2BankOfRanges(frames, ranges));
  corpus.add("sf2", "hostile-zones-sharing-generators", test::sf2ZonesSharingGenerators());
  corpus.add("sf2", "hostile-instruments-sharing-zones", test::sf2InstrumentsSharingZones());
}

// The SFZ target answers every read with the input itself, so an include of a name under a new folder
// nests one level deeper each time.
void addSfz(Corpus& corpus) {
  corpus.add(
      "sfz", "seed-regions",
      "// a kit\n<control>\n<group> lovel=1\n<region> sample=a.wav pitch_keycenter=c4 hikey=c#4 lovel=64\n"
      "/* two\nlines */<region> sample=sub\\b.wav pitch_keycenter=d4 lokey=d4 hikey=127\n");
  corpus.add("sfz", "seed-include",
             "#include \"inc/more.sfz\"\n<region> sample=a%20b.wav pitch_keycenter=c4\n");
  // Two includes of one name per file: since every read returns this text, each level reads two
  // copies one folder deeper, so the reads double per level until the reader's bounds stop them.
  const std::string twice = "#include \"d/a.sfz\"\n#include \"d/a.sfz\"\n";
  corpus.add("sfz", "hostile-doubling-includes", twice);
  // The same doubling with a 64 KiB comment in each copy, so the bytes read grow with the number
  // of copies.
  corpus.add("sfz", "hostile-doubling-includes-of-64-kib", twice + "//" + std::string(64 * 1024, 'x') + "\n");
}

void addCardDump(Corpus& corpus) {
  // Waveform names are padded with spaces to eight characters and the card name to ten.
  DumpWaveform first{.name = "Piano   ", .detune = 200};
  mapKeys(first.keyMap, 60, 1);
  // The first waveform has a sample with loop points inside its three frames and a second plain
  // one; the second waveform has one sample of one frame.
  first.samples = {{.loopMode = 2, .keyByte = 0xBC, .frames = {10, -20, 30}, .loopStart = 1, .loopEnd = 2},
                   {.frames = {-1, -2}}};
  DumpWaveform second{.name = "Bass    "};
  second.samples = {{.frames = {5}}};
  corpus.add("card_dump", "seed-two-waveforms",
             CardDumpBuilder().name("W7701     ").waveform(first).waveform(second).bytes());
  corpus.add("card_dump", "hostile-one-range-everywhere", dumpNamingOneRangeEverywhere());
}

void addCardImageHeader(Corpus& corpus) {
  // Magic, then ID 0xE9 0x03 (1001, low byte first), name length 5, "Piano" and count 2: 19 bytes.
  Bytes header = {'V', 'O', 'R', 'P', 'S', 'R', 'O', 'M', 0xE9, 0x03, 5, 0, 'P', 'i', 'a', 'n', 'o', 2, 0};
  corpus.add("card_image_header", "seed-header", header);
  // 14 bytes stop after "Pi", two of the name's five bytes, so the reader meets a name that runs
  // past the end.
  corpus.add("card_image_header", "seed-cut-name", Bytes(header.begin(), header.begin() + 14));
}

// Every field a sample needs except its source; callers append a source or close the object.
const std::string sampleFields =
    R"("rate": 44100, "volume": 200, "detune": -5, "key": 60, "highKey": 127, "loopMode": 2, "loopStart": 1, )"
    R"("loopEnd": 3, "start": 0, "end": 4)";

void addProjectFile(Corpus& corpus) {
  corpus.add("project_file", "seed-without-sources",
             R"({"ID": 321, "name": "Strings", "waveforms": [{"name": "W", "source": "", "samples": [{)" +
                 sampleFields + "}]}]}");
  corpus.add(
      "project_file", "seed-with-sources",
      R"({"ID": 5, "name": "N", "waveforms": [{"name": "W", "samples": [{)" + sampleFields +
          R"(, "source": {"type": "audio", "filepath": "/a/kick.wav"}}, {)" + sampleFields +
          R"(, "source": {"type": "sf2", "instrument": 0, "filepath": "/b.sf2", "zone": 0, "velocity": 127}}]}]})");
  // 65000 opening brackets that are never closed.
  corpus.add("project_file", "hostile-nested-65000-deep", repeated("[", 65'000));
  corpus.add("project_file", "hostile-nested-in-a-source",
             R"({"ID": 5, "name": "N", "waveforms": [{"name": "W", "samples": [], "source": )" +
                 nested(100'000) + "}]}");
  corpus.add(
      "project_file", "hostile-numbers-past-a-double",
      R"({"ID": 1e400, "name": "N", "waveforms": [{"name": "W", "samples": [{"rate": -2e308, "volume": 1e-400, )"
      R"("detune": 0, "key": 60, "highKey": 127, "loopMode": 0, "loopStart": 0, "loopEnd": 0, "start": 0, )"
      R"("end": 123456789012345678901234567890}]}]})");
}

void addSettings(Corpus& corpus) {
  corpus.add("instrument_settings", "seed-library-folder",
             R"({"Other": [1, {"a": null}], "WaveformsPath": "/cards"})");
  corpus.add("instrument_settings", "hostile-nested-100000-deep",
             R"({"WaveformsPath": )" + nested(100'000) + "}");
  corpus.add("instrument_settings", "hostile-number-past-a-double",
             R"({"WaveformsPath": "/cards", "Size": 2e308})");
  corpus.add("editor_settings", "seed-defaults",
             "{\n    \"CardPath\": \"\",\n    \"WaveformPath\": \"\",\n    \"SamplePath\": \"\"\n}");
  corpus.add("editor_settings", "seed-extra-keys",
             "\xEF\xBB\xBF{\"CardPath\": \"C:\\\\cards\\\\a.vorpaudioproj\", \"Zoom\": {\"level\": 2}}");
  corpus.add("editor_settings", "hostile-nested-22000-deep", nested(22'000));
  corpus.add("editor_settings", "hostile-number-past-a-double",
             R"({"CardPath": "/c/a.vorpaudioproj", "Zoom": 2e308})");
}

void addHostInputs(Corpus& corpus) {
  // Seeds for the URL rules: a bare root, a query and fragment, an encoded slash with dot
  // segments, a doubled slash and a backslash, a lone %, bad and cut-off escapes, and %FF, which
  // is no valid UTF-8 byte.
  const char* urls[] = {"vorp://localhost/",
                        "vorp://localhost/assets/index-abc.js?v=1#top",
                        "vorp://localhost/a%2Fb/../c/./d//e\\f",
                        "%",
                        "%zz%4",
                        "vorp://localhost/%C3%A9%FF.html"};
  for (std::size_t i = 0; i < std::size(urls); ++i)
    corpus.add("request_path", "seed-" + std::to_string(i), std::string(urls[i]));
  corpus.add("bridge_protocol", "seed-argument-record", R"({"path": "/a", "options": {"dir": null}})");
  // Arrays 160000 deep as the value of an argument.
  corpus.add("bridge_protocol", "hostile-nested-160000-deep", R"({"path": )" + nested(160'000) + "}");
}

}  // namespace
}  // namespace vorp

int main(int argc, char** argv) {
  // Takes exactly one argument, the corpus folder; anything else prints the usage and exits with
  // status 2.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  // A write failure throws out of main, which ends the program through std::terminate rather than
  // returning 0.
  vorp::Corpus corpus(argv[1]);
  vorp::addWav(corpus);
  vorp::addFlac(corpus);
  vorp::addSf2(corpus);
  vorp::addSfz(corpus);
  vorp::addCardDump(corpus);
  vorp::addCardImageHeader(corpus);
  vorp::addProjectFile(corpus);
  vorp::addSettings(corpus);
  vorp::addHostInputs(corpus);
  return 0;
}
