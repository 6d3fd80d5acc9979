// Splitting SFZ text into tokens at runs of white space. A `sample=` token keeps its blanks: its value runs
// to the end of the line or to the next opcode or header on that line, so file names like "Piano D1.wav"
// survive.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorp {

std::vector<std::string> tokenizeSfz(std::string_view text);

}  // namespace vorp
