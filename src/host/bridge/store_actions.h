// The commands of the store's group on the wire ("store|<name>"), as docs/store-protocol.md lists them.
#pragma once

#include <string_view>

namespace vorp {

// The group half of a wire command name; the other half is one of the names below.
inline constexpr std::string_view kStoreGroup = "store";
// These two names are not in kStoreActions, so a test against that list alone does not cover them.
inline constexpr std::string_view kStoreSnapshot = "snapshot";
inline constexpr std::string_view kStoreSampleColumns = "sampleColumns";

// The store group's action names; their mixed spelling, such as "setCardID" or "importBin", is
// part of the name on the wire.
inline constexpr std::string_view kStoreActions[] = {
    "selectCard",
    "closeCard",
    "createNewCard",
    "openCard",
    "saveCard",
    "saveCardAs",
    "exportSelectedCard",
    "importBin",
    "loadBin",
    "setCardName",
    "setCardID",
    "deleteCard",
    "selectWaveform",
    "newWaveform",
    "loadWaveform",
    "loadSample",
    "renameWaveform",
    "moveWaveform",
    "deleteWaveform",
    "importLoadedWaveforms",
    "cancelImportWaveforms",
    "selectSample",
    "deleteSample",
    "setSampleKey",
    "setSampleHighKey",
    "setSampleDetune",
    "setSampleStart",
    "setSampleEnd",
    "setSampleLoopStart",
    "setSampleLoopEnd",
    "setSampleLoopMode",
    "setSampleVolume",
};

}  // namespace vorp
