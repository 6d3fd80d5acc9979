// The editor's document: a card ID, a name and the ordered waveforms, with the reserved IDs and the derived
// tab name and error state. Loading and saving the project file live in project/project_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/waveform.h"

namespace vorp {

inline constexpr std::array<int, 27> reservedCardIDs = {0,   2,   3,   4,   9,   6,   11,  12,  15,
                                                        16,  17,  18,  19,  20,  40,  42,  100, 119,
                                                        551, 552, 553, 771, 772, 773, 774, 775, 776};

struct Card {
  double ID = 0;
  std::optional<std::string> filepath;
  bool isModified = false;
  std::string name;
  std::vector<Waveform> waveforms;
  std::uint64_t id = 0;

  std::string tabName() const;
  bool isIDReserved() const;
  // The ID can be stored as 16 bits as it is: a whole number from 0 to 65535.
  bool isIDInRange() const;
  // "Card ID is reserved", "Card ID must be a whole number from 0 to 65535", or none.
  std::optional<std::string> idError() const;
  bool hasErrors() const;
};

}  // namespace vorp
