// The page's files, compiled into the program Brotli-compressed, each distinct content stored once, looked up
// by exact key ("/index.html"). The build generates one table from the page's output folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vorp {

struct AssetBlob {
  const std::uint8_t* data;
  std::size_t size;
};

struct AssetRecord {
  std::string_view key;  // sorted ascending in the table
  std::size_t blob;      // index into the blobs
};

class AssetTable {
 public:
  AssetTable(std::span<const AssetRecord> records, std::span<const AssetBlob> blobs)
      : records_(records), blobs_(blobs) {}

  // The file's bytes, decompressed anew; none when the key is not in the table or its bytes do not
  // decompress.
  std::optional<std::vector<std::uint8_t>> lookup(std::string_view key) const;

  std::size_t size() const { return records_.size(); }

 private:
  std::span<const AssetRecord> records_;
  std::span<const AssetBlob> blobs_;
};

// Brotli-decompresses the whole stream; none when it is not a complete, valid stream.
std::optional<std::vector<std::uint8_t>> brotliDecompress(std::span<const std::uint8_t> stored);

}  // namespace vorp
