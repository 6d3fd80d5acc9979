// Exact-key lookup over the generated table, and the Brotli decoding of the stored bytes.
#include "host/page/asset_table.h"

#include <algorithm>

#include <brotli/decode.h>

namespace vorp {

std::optional<std::vector<std::uint8_t>> brotliDecompress(std::span<const std::uint8_t> stored) {
  // Output grows by 4096 bytes per round, and after each call the unused tail of that step is
  // trimmed. The loop ends once the decoder stops asking for more output, whether it succeeded,
  // failed or ran out of input.
  constexpr std::size_t kStep = 4096;
  BrotliDecoderState* decoder = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
  if (!decoder) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(stored.size());
  std::size_t availableIn = stored.size();
  const std::uint8_t* nextIn = stored.data();
  BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    std::size_t written = out.size();
    out.resize(written + kStep);
    std::size_t availableOut = kStep;
    std::uint8_t* nextOut = out.data() + written;
    result = BrotliDecoderDecompressStream(decoder, &availableIn, &nextIn, &availableOut, &nextOut, nullptr);
    out.resize(written + (kStep - availableOut));
  }
  BrotliDecoderDestroyInstance(decoder);
  // A stream that ends early asks for more input: the stored bytes are damaged.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || availableIn != 0) return std::nullopt;
  return out;
}

std::optional<std::vector<std::uint8_t>> AssetTable::lookup(std::string_view key) const {
  // This binary search needs records sorted in byte-wise key order. lower_bound may land on the
  // next larger key, which the equality test rejects; a blob index past the end also yields none.
  auto found = std::lower_bound(
      records_.begin(), records_.end(), key,
      [](const AssetRecord& record, std::string_view wanted) { return record.key < wanted; });
  if (found == records_.end() || found->key != key || found->blob >= blobs_.size()) return std::nullopt;
  const AssetBlob& blob = blobs_[found->blob];
  // Nothing is cached: each lookup decodes the stored bytes again.
  return brotliDecompress({blob.data, blob.size});
}

}  // namespace vorp
