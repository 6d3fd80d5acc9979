// The card's derived values: its tab name, its ID checks and its error state.
#include "model/card.h"

#include <algorithm>
#include <cmath>

namespace vorp {

std::string Card::tabName() const {
  std::string shown = "Unsaved";
  if (filepath) {
    // Either slash or backslash ends the folder part, so "/cards/a.vorpaudioproj" and
    // "C:\cards\a.vorpaudioproj" both show "a.vorpaudioproj"; a path with neither is shown whole.
    auto separator = filepath->find_last_of("/\\");
    shown = separator == std::string::npos ? *filepath : filepath->substr(separator + 1);
  }
  if (isModified) shown += "\u2022";
  return shown;
}

bool Card::isIDReserved() const {
  return std::any_of(reservedCardIDs.begin(), reservedCardIDs.end(),
                     [this](int reserved) { return ID == reserved; });
}

bool Card::isIDInRange() const {
  // ID is a double, so the floor test rejects fractions such as 3.5, and NaN fails every
  // comparison and counts as out of range.
  return ID >= 0 && ID <= 65535 && ID == std::floor(ID);
}

std::optional<std::string> Card::idError() const {
  // The reserved test runs first, so 0 reports "reserved" although it is in range.
  if (isIDReserved()) return "Card ID is reserved";
  if (!isIDInRange()) return "Card ID must be a whole number from 0 to 65535";
  return std::nullopt;
}

bool Card::hasErrors() const {
  // A valid ID is not enough: an empty name or no waveforms also counts.
  return idError() || name.empty() || waveforms.empty() ||
         std::any_of(waveforms.begin(), waveforms.end(),
                     [](const Waveform& waveform) { return waveform.hasError(); });
}

}  // namespace vorp
