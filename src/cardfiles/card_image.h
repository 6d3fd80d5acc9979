// Writing a card into the library folder as a card image, named after the card with ".vorpaudio".
#pragma once

#include <string>

#include "base/task.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

inline constexpr std::string_view cardImageExtension = ".vorpaudio";

// Takes the card by value: the image is made from the card as it was when the command started. The file is
// written in order as its frames are decoded, and replaces the old one only once complete; a card name
// holding "/" or "\" is refused and nothing is written.
Task<void> writeCardImage(HostServices& services, Card card, std::string folder);
// Whether a file or folder named after the card with ".vorpaudio" is in the folder.
Task<bool> cardImageExists(HostServices& services, Card card, std::string folder);

}  // namespace vorp
