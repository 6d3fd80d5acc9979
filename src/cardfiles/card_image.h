// Writing a card into the library folder as a card image, named after the card with ".vorpaudio".
#pragma once

#include <string>

#include "base/task.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

// Takes the card by value: the image is made from the card as it was when the command started.
Task<void> writeCardImage(HostServices& services, Card card, std::string folder);
Task<bool> cardImageExists(HostServices& services, Card card, std::string folder);

}  // namespace vorp
