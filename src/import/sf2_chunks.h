// The chunk walk of a SoundFont bank: every RIFF and LIST chunk is entered, and the first chunk of each
// record kind the reader uses is noted. Nothing past the bytes is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace vorp {

struct Sf2ChunkBody {
  std::size_t offset = 0;  // from the start of the file
  std::size_t size = 0;
};

struct Sf2Chunks {
  std::optional<Sf2ChunkBody> inst;
  std::optional<Sf2ChunkBody> ibag;
  std::optional<Sf2ChunkBody> igen;
  std::optional<Sf2ChunkBody> shdr;
  std::optional<Sf2ChunkBody> smpl;
};

// Walks from the start to the end of the bytes, the bank's own RIFF chunk and anything after it. Fails on the
// magic numbers and on a chunk that runs past the end of the list or file holding it.
Sf2Chunks walkSf2Chunks(std::span<const std::uint8_t> bytes);

}  // namespace vorp
