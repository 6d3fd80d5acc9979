// Joining paths and taking their last component, in both path styles.
#include "host/services/path_text.h"

#include <gtest/gtest.h>

#include "base/plain_loop.h"
#include "failure_text.h"
#include "host/services/local_services.h"

namespace vorp {
namespace {

// One row of a join table: the parts in order and the single path expected from them.
struct JoinCase {
  std::vector<std::string> parts;
  std::string joined;
};

class WindowsJoin : public testing::TestWithParam<JoinCase> {};

// Windows style writes every separator in the result as a backslash.
TEST_P(WindowsJoin, JoinsAndNormalises) {
  EXPECT_EQ(joinPathText(GetParam().parts, PathStyle::windows), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WindowsJoin,
    testing::Values(
        JoinCase{{"C:", "Users", "u", "settings.json"}, R"(C:\Users\u\settings.json)"},
        JoinCase{{R"(D:\Cards\)", "x.bin"}, R"(D:\Cards\x.bin)"},
        JoinCase{{R"(D:\Cards)", "../x.bin"}, R"(D:\x.bin)"}, JoinCase{{"a", "", "./b"}, R"(a\b)"},
        JoinCase{{"C:", "Users", "u", "AppData", "Local", "Trumel Audio", "Vorped", "settings.json"},
                 R"(C:\Users\u\AppData\Local\Trumel Audio\Vorped\settings.json)"},
        JoinCase{{"", ""}, "."}, JoinCase{{}, "."}, JoinCase{{"a", "..", ".."}, "."},
        JoinCase{{R"(\\?\C:\x)", "y"}, R"(C:\x\y)"}, JoinCase{{R"(D:\Cards)", "a/b.x"}, R"(D:\Cards\a\b.x)"},
        JoinCase{{R"(C:\)", "..", "x"}, R"(C:\x)"},
        JoinCase{{R"(\\server\share)", "..", "x"}, R"(\\server\share\x)"},
        JoinCase{{"//server/share/", "x"}, R"(//server/share\x)"},
        JoinCase{{"d:/cards//", "./a.bin"}, R"(d:\cards\a.bin)"},
        JoinCase{{"/home//kit/", "a.wav"}, R"(\home\kit\a.wav)"}, JoinCase{{"a..b", ".x"}, R"(a..b\.x)"},
        JoinCase{{R"(\\?\UNC\srv\share)", "x"}, R"(\\?\UNC\srv\share\x)"}));

class PosixJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(PosixJoin, JoinsAndNormalises) {
  EXPECT_EQ(joinPathText(GetParam().parts, PathStyle::posix), GetParam().joined);
}

// In the table: a ".." at "/" stays at "/", a leading "//" collapses to one slash, "C:" is an
// ordinary name, and joining "/" with an empty part gives "/".
INSTANTIATE_TEST_SUITE_P(Table, PosixJoin,
                         testing::Values(JoinCase{{"/home/kit", "cards", "x.bin"}, "/home/kit/cards/x.bin"},
                                         JoinCase{{"/home/kit/", "../x.bin"}, "/home/x.bin"},
                                         JoinCase{{"/", "..", "x"}, "/x"}, JoinCase{{"a", "", "./b"}, "a/b"},
                                         JoinCase{{"a", "..", ".."}, "."}, JoinCase{{}, "."},
                                         JoinCase{{"/", ""}, "/"}, JoinCase{{"C:", "x"}, "C:/x"},
                                         JoinCase{{"//srv/share"}, "/srv/share"},
                                         JoinCase{{"/a/b/c", "../../d"}, "/a/d"},
                                         // "\\" is a character of names here, never a separator.
                                         JoinCase{{"/data\\cards", "a.bin"}, "/data\\cards/a.bin"},
                                         JoinCase{{"/lib", "..\\x.vorpaudio"}, "/lib/..\\x.vorpaudio"},
                                         JoinCase{{"/lib\\", "x"}, "/lib\\/x"},
                                         JoinCase{{"\\\\srv\\share", "x"}, "\\\\srv\\share/x"}));

// An empty name means the path has no last component to give.
struct BaseNameCase {
  std::string path;
  std::optional<std::string> name;
};

class WindowsBaseName : public testing::TestWithParam<BaseNameCase> {};

TEST_P(WindowsBaseName, TakesTheLastComponent) {
  EXPECT_EQ(baseNameText(GetParam().path, PathStyle::windows), GetParam().name);
}

// In the table: a trailing separator and a trailing "." are skipped, so "a\." gives "a"; a path
// ending in ".." has no name, and neither has a bare root, a drive alone, a share root, "." or the
// empty path. "C:x" gives "x", and "..a" is an ordinary name.
INSTANTIATE_TEST_SUITE_P(Table, WindowsBaseName,
                         testing::Values(BaseNameCase{R"(C:\a\b.wav)", "b.wav"},
                                         BaseNameCase{R"(C:\a\b\)", "b"}, BaseNameCase{"C:/a/b.wav", "b.wav"},
                                         BaseNameCase{R"(a\.)", "a"},
                                         BaseNameCase{R"(C:\a\..)", std::nullopt},
                                         BaseNameCase{R"(C:\)", std::nullopt},
                                         BaseNameCase{"C:", std::nullopt}, BaseNameCase{R"(\)", std::nullopt},
                                         BaseNameCase{"", std::nullopt}, BaseNameCase{".", std::nullopt},
                                         BaseNameCase{R"(\\server\share\)", std::nullopt},
                                         BaseNameCase{R"(\\server\share\x.bin)", "x.bin"},
                                         BaseNameCase{"C:x", "x"}, BaseNameCase{"..a", "..a"}));

class PosixBaseName : public testing::TestWithParam<BaseNameCase> {};

TEST_P(PosixBaseName, TakesTheLastComponent) {
  EXPECT_EQ(baseNameText(GetParam().path, PathStyle::posix), GetParam().name);
}

// In the table: repeated trailing slashes are skipped, so "/home/kit//" gives "kit"; "a/.." and
// "/" give nothing. A backslash stays inside the name, so "/lib/x\" keeps it.
INSTANTIATE_TEST_SUITE_P(Table, PosixBaseName,
                         testing::Values(BaseNameCase{"/home/kit/piano.sfz", "piano.sfz"},
                                         BaseNameCase{"/home/kit//", "kit"}, BaseNameCase{"/", std::nullopt},
                                         BaseNameCase{"", std::nullopt}, BaseNameCase{"a/..", std::nullopt},
                                         BaseNameCase{"x", "x"}, BaseNameCase{"C:", "C:"},
                                         BaseNameCase{"a\\b", "a\\b"},
                                         BaseNameCase{"/lib/..\\x.vorpaudio", "..\\x.vorpaudio"},
                                         BaseNameCase{"/lib/x\\", "x\\"}));

// The services give the same answers as the text functions for the style they were built with.
// Where a path has no name, they fail with a fixed message instead of returning nothing.
TEST(LocalServicesPaths, JoinAndBaseNameFollowTheStyle) {
  PlainLoop loop;
  LocalServices posix(loop);
  LocalServices windows(loop, {.style = PathStyle::windows});
  EXPECT_EQ(loop.run(posix.joinPath({"/lib", "a.bin"})), "/lib/a.bin");
  // Windows style turns a posix-looking "/lib" into "\lib" once it is joined.
  EXPECT_EQ(loop.run(windows.joinPath({"/lib", "a.bin"})), R"(\lib\a.bin)");
  EXPECT_EQ(loop.run(windows.baseName(R"(C:\lib\a.bin)")), "a.bin");
  EXPECT_EQ(failureTextOf(loop, posix.baseName("/")), "path does not have a basename");
  EXPECT_EQ(failureTextOf(loop, windows.baseName(R"(D:\x\..)")), "path does not have a basename");
}

}  // namespace
}  // namespace vorp
