// Build-time tool: turns a folder of page files into a C++ source holding the asset table, each file
// Brotli-compressed, identical contents stored once.
//
//   embed_assets <folder> <output.cpp> <function>
// The output defines `const vorp::AssetTable& <function>()`.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <brotli/encode.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes compress(const Bytes& bytes) {
  Bytes out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16);
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             bytes.data(), &size, out.data()))
    throw std::runtime_error("Brotli compression failed");
  out.resize(size);
  return out;
}

// The key of a file: "/" and its path below the folder, "/" between components.
std::string keyOf(const std::filesystem::path& root, const std::filesystem::path& file) {
  return "/" + std::filesystem::relative(file, root).generic_string();
}

std::string cppString(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

void writeTable(const std::filesystem::path& root, const std::filesystem::path& output,
                const std::string& function) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_regular_file()) files.push_back(entry.path());

  std::map<Bytes, std::size_t> blobOfContents;
  std::vector<Bytes> blobs;
  std::map<std::string, std::size_t> records;  // sorted by key, as the lookup needs
  std::size_t plainBytes = 0;
  for (const auto& file : files) {
    Bytes contents = readFile(file);
    plainBytes += contents.size();
    auto [at, added] = blobOfContents.try_emplace(contents, blobs.size());
    if (added) blobs.push_back(compress(contents));
    records[keyOf(root, file)] = at->second;
  }

  std::ostringstream out;
  out << "// Generated at build time by embed_assets from " << root.generic_string() << ": do not edit.\n"
      << "#include \"host/page/asset_table.h\"\n\nnamespace vorp {\nnamespace {\n\n";
  std::size_t storedBytes = 0;
  for (std::size_t i = 0; i < blobs.size(); ++i) {
    storedBytes += blobs[i].size();
    out << "const std::uint8_t blob" << i << "[] = {";
    for (std::size_t j = 0; j < blobs[i].size(); ++j)
      out << (j % 24 == 0 ? "\n" : "") << int(blobs[i][j]) << ',';
    out << "\n};\n";
  }
  out << "\nconst AssetBlob blobs[] = {\n";
  for (std::size_t i = 0; i < blobs.size(); ++i) out << "    {blob" << i << ", sizeof blob" << i << "},\n";
  out << "};\n\nconst AssetRecord records[] = {\n";
  for (const auto& [key, blob] : records) out << "    {" << cppString(key) << ", " << blob << "},\n";
  out << "};\n\n}  // namespace\n\n"
      << "// " << records.size() << " files, " << blobs.size() << " distinct, " << storedBytes
      << " bytes stored for " << plainBytes << ".\n"
      << "const AssetTable& " << function << "() {\n"
      << "  static const AssetTable table(records, blobs);\n  return table;\n}\n\n}  // namespace vorp\n";

  // Rewrite only on change, so an unchanged page does not recompile the table.
  std::string text = out.str();
  if (std::filesystem::exists(output)) {
    Bytes old = readFile(output);
    if (std::string(old.begin(), old.end()) == text) return;
  }
  std::ofstream file(output, std::ios::binary);
  file << text;
  if (!file) throw std::runtime_error("cannot write " + output.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: embed_assets <folder> <output.cpp> <function>\n";
    return 2;
  }
  try {
    writeTable(argv[1], argv[2], argv[3]);
  } catch (const std::exception& error) {
    std::cerr << "embed_assets: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
