// Source files of samples for the tests of re-reading frames: a temporary folder, the real file services
// with scripted boxes, and builders for the WAV and SoundFont files samples come from.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/plain_loop.h"
#include "import/sf2_builder.h"
#include "import/wav_builder.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {

class SourceFilesTest : public testing::Test {
 protected:
  // A mono 16-bit WAV file of these frames, stored at `rate`.
  std::string writeWav(const std::string& name, std::initializer_list<std::int64_t> frames,
                       std::uint32_t rate = 22050) {
    return folder.write(name, WavBuilder().fmt({.rate = rate}).data(pcm16(frames)).bytes());
  }

  // A bank of two instruments: "low" with zones over frames {1, 2, 3} and {4, 5}, "high" with one zone over
  // {7, 8, 9, 10}.
  std::string writeBank(const std::string& name) {
    test::Sf2Builder bank;
    int a = bank.sample({1, 2, 3});
    int b = bank.sample({4, 5});
    int c = bank.sample({7, 8, 9, 10});
    namespace gen = test::gen;
    bank.instrument("low",
                    {{gen::keyRange(0, 59), gen::sampleID(a)}, {gen::keyRange(60, 127), gen::sampleID(b)}});
    bank.instrument("high", {{gen::keyRange(0, 127), gen::sampleID(c)}});
    return folder.write(name, bank.build());
  }

  PlainLoop loop;
  TempDir folder;
  ScriptedServices services{loop};
};

}  // namespace vorp
