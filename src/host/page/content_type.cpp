// Signatures of the common file kinds (images, audio, video, archives, documents, fonts, executables, and
// HTML, XML and shell-script text), checked in order; then the extension table.
#include "host/page/content_type.h"

#include <algorithm>
#include <cctype>

namespace vorp {
namespace {

// A fixed byte string expected at a given offset from the start of the file, and the type it
// names.
struct Signature {
  std::size_t offset;
  std::string_view bytes;
  std::string_view type;
};

using namespace std::string_view_literals;

// Entries are checked in order and the first match wins, so specific entries must come before
// broader ones: "ftypM4A" precedes the bare "ftyp", which maps the rest of that family to
// video/mp4.
constexpr Signature kSignatures[] = {
    {0, "\x89PNG\r\n\x1a\n"sv, "image/png"},
    {0, "\xff\xd8\xff"sv, "image/jpeg"},
    {0, "GIF87a"sv, "image/gif"},
    {0, "GIF89a"sv, "image/gif"},
    {8, "WEBP"sv, "image/webp"},
    {0, "BM"sv, "image/bmp"},
    {0, "\x00\x00\x01\x00"sv, "image/vnd.microsoft.icon"},
    {0, "II*\x00"sv, "image/tiff"},
    {0, "MM\x00*"sv, "image/tiff"},
    {4, "ftypavif"sv, "image/avif"},
    {4, "ftypheic"sv, "image/heif"},
    {0, "ID3"sv, "audio/mpeg"},
    {0, "OggS"sv, "audio/ogg"},
    {0, "fLaC"sv, "audio/x-flac"},
    {8, "WAVE"sv, "audio/x-wav"},
    {8, "AIFF"sv, "audio/aiff"},
    {0, "MThd"sv, "audio/midi"},
    {4, "ftypM4A"sv, "audio/mp4"},
    {4, "ftyp"sv, "video/mp4"},
    {0, "\x1a\x45\xdf\xa3"sv, "video/webm"},
    {8, "AVI "sv, "video/x-msvideo"},
    {0, "PK\x03\x04"sv, "application/zip"},
    {0, "\x1f\x8b"sv, "application/gzip"},
    {0, "BZh"sv, "application/x-bzip2"},
    {0,
     "\xfd"
     "7zXZ\x00"sv,
     "application/x-xz"},
    {0, "7z\xbc\xaf\x27\x1c"sv, "application/x-7z-compressed"},
    {0, "Rar!\x1a\x07"sv, "application/vnd.rar"},
    {257, "ustar"sv, "application/x-tar"},
    {0, "\x28\xb5\x2f\xfd"sv, "application/zstd"},
    {0, "%PDF-"sv, "application/pdf"},
    {0, "{\\rtf"sv, "application/rtf"},
    {0, "\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"sv, "application/x-ole-storage"},
    {0, "wOFF"sv, "font/woff"},
    {0, "wOF2"sv, "font/woff2"},
    {0, "\x00\x01\x00\x00\x00"sv, "font/ttf"},
    {0, "OTTO"sv, "font/otf"},
    {0,
     "\x7f"
     "ELF"sv,
     "application/x-executable"},
    {0, "MZ"sv, "application/vnd.microsoft.portable-executable"},
    {0,
     "\x00"
     "asm"sv,
     "application/wasm"},
    {0, "SQLite format 3\x00"sv, "application/vnd.sqlite3"},
    {0, "#!"sv, "text/x-shellscript"},
};

// Markup that opens an HTML document, after leading white space, compared without regard to case.
constexpr std::string_view kHtmlStarts[] = {"<!doctype html", "<html",  "<head",   "<body",
                                            "<script",        "<title", "<iframe", "<!--",
                                            "<style",         "<table", "<div"};

// Only the text side is lowercased, so every prefix passed in must already be lowercase; text
// shorter than the prefix never matches.
bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// After dropping the three-byte prefix tested first and any leading white space, the text is
// checked for an XML or HTML opening.
std::optional<std::string_view> sniffText(std::string_view text) {
  std::size_t start = 0;
  if (text.starts_with("\xef\xbb\xbf")) start = 3;
  while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
  text.remove_prefix(start);
  // The XML check is case-sensitive, unlike the HTML openings below.
  if (text.starts_with("<?xml")) return "text/xml";
  for (std::string_view opening : kHtmlStarts) {
    if (!startsWithIgnoringCase(text, opening)) continue;
    // The tag name must end here ("<header" is not "<head").
    if (text.size() == opening.size() || opening == "<!--") return "text/html";
    // Text that ends right after the opening, such as exactly "<html", counts as HTML. Otherwise
    // the next character must be '>' or white space, so "<html lang=en>" matches.
    char next = text[opening.size()];
    if (next == '>' || next == ' ' || std::isspace(static_cast<unsigned char>(next))) return "text/html";
  }
  // Text with no recognised opening names no type, which leaves the choice to the extension.
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> sniffContentType(std::span<const std::uint8_t> bytes) {
  // The bytes are viewed as characters so that signatures compare as strings. The length test
  // keeps short input from matching, e.g. a 6-byte file cannot match the "WAVE" entry at offset 8.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  for (const Signature& signature : kSignatures) {
    if (text.size() >= signature.offset + signature.bytes.size() &&
        text.substr(signature.offset, signature.bytes.size()) == signature.bytes)
      return signature.type;
  }
  // Binary signatures take precedence; only when none match is the content tested as XML or HTML
  // text.
  return sniffText(text);
}

std::string_view contentTypeByExtension(std::string_view path) {
  std::size_t dot = path.rfind('.');
  // Only the text after the last dot counts, so "/app.min.js" gives "js". A path with no dot, such
  // as "/about", is compared whole and matches no entry.
  std::string_view extension = dot == std::string_view::npos ? path : path.substr(dot + 1);
  struct Entry {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr Entry kTable[] = {
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"bin", "application/octet-stream"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  };
  auto found = std::find_if(std::begin(kTable), std::end(kTable),
                            [&](const Entry& entry) { return entry.extension == extension; });
  // Any extension not in the table, including a whole path with no dot, is served as text/html.
  return found == std::end(kTable) ? "text/html" : found->type;
}

std::string_view contentTypeOf(std::string_view path, std::span<const std::uint8_t> bytes) {
  // SVG goes by extension because its text would sniff as markup; an SVG starting with "<?xml"
  // would otherwise get text/xml.
  if (path.ends_with(".svg")) return contentTypeByExtension(path);
  std::optional<std::string_view> sniffed = sniffContentType(bytes);
  // With no signature match, as for a stylesheet, the extension decides: "/style.css" becomes
  // text/css.
  if (!sniffed || *sniffed == "text/plain") return contentTypeByExtension(path);
  return *sniffed;
}

}  // namespace vorp
