// Packing a card's frames into the data block of its card image: every sample in card order, re-read from its
// source when it has one, straight into the file's buffer.
#pragma once

#include "base/task.h"
#include "cardfiles/card_image_layout.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

// Appends the data block of the layout to `image`. Samples are re-read one after another with one SoundFont
// cache for the whole card; a failed re-read fails the packing with its error.
Task<void> packSampleData(HostServices& services, const Card& card, const CardImageLayout& layout,
                          Bytes& image);

}  // namespace vorp
