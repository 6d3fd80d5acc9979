// The root key guessed from a sample's path.
#include <gtest/gtest.h>

#include "store/key_guess.h"

namespace vorp {
namespace {

struct KeyCase {
  const char* path;
  double key;
};

class KeyGuess : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyGuess, TriesEveryThreeCharacterWindowBeforeAnyTwoCharacterOne) {
  EXPECT_EQ(guessKeyFromPath(GetParam().path), GetParam().key) << GetParam().path;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, KeyGuess,
    ::testing::Values(KeyCase{"C:\\Sounds\\Piano_A3.wav", 57}, KeyCase{"C:\\Sounds\\Piano.wav", 60},
                      KeyCase{"/s/a_4.wav", 69},  // a three-character window skips its middle
                      KeyCase{"/s/x c#4.wav", 61}, KeyCase{"/s/Bass E1 G2.wav", 28},
                      KeyCase{"/s/g#2 later c5.wav", 44},
                      KeyCase{"/s/A\u00e94.wav", 69},  // one character, not two bytes
                      KeyCase{"", 60}, KeyCase{"c", 60}));

}  // namespace
}  // namespace vorp
