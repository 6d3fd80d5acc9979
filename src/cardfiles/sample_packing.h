// Writing a card image's bytes in order: the header, then every sample's frames in card order, re-read from
// its source when it has one and decoded straight into its place in the part of the file being written.
#pragma once

#include "base/task.h"
#include "cardfiles/card_image_layout.h"
#include "model/card.h"
#include "platform/host_services.h"

namespace vorp {

// Appends the layout's header and data block to the file. Samples are re-read one after another with one
// SoundFont cache for the whole card; a failed re-read fails with its error, the file left unfinished.
Task<void> writeCardImageData(HostServices& services, const Card& card, const CardImageLayout& layout,
                              FileWriting& file);

}  // namespace vorp
