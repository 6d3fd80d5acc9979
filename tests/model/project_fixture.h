// A card project on disk for the tests of opening, saving and re-reading frames: a temporary folder, the
// real file services with scripted boxes, and builders for the WAV and SoundFont files samples come from.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_writer.h"
#include "base/plain_loop.h"
#include "import/sf2_builder.h"
#include "import/wav_builder.h"
#include "model/card.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {

class ProjectTest : public testing::Test {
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

  Card load(const std::string& path) {
    Card card;
    loop.run(card.load(services, path));
    return card;
  }

  // The failure text of loading the path into the card.
  std::string loadFailure(Card& card, const std::string& path) {
    try {
      loop.run(card.load(services, path));
    } catch (...) {
      return failureText(std::current_exception());
    }
    ADD_FAILURE() << "loading " << path << " did not fail";
    return {};
  }

  std::vector<std::string> messages() const {
    std::vector<std::string> shown;
    for (const auto& call : services.calls()) {
      if (call.service == "showMessage")
        shown.push_back(call.message + " (" + call.box.title + ", " + call.box.kind + ")");
    }
    return shown;
  }

  PlainLoop loop;
  TempDir folder;
  ScriptedServices services{loop};
};

// A path as a JSON string literal, for project texts written by hand.
inline std::string quoted(const std::string& text) {
  std::string literal;
  appendJsonString(literal, text);
  return literal;
}

inline std::string fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

inline std::vector<std::int16_t> framesOf(const Sample& sample) {
  return sample.data ? *sample.data : std::vector<std::int16_t>{};
}

}  // namespace vorp
