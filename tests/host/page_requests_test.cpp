// How page requests are answered from the asset table: paths, candidates, types and headers.
#include <gtest/gtest.h>

#include "host/page/content_type.h"
#include "host/page/page_requests.h"
#include "host/page/request_path.h"
#include "test_assets.h"

namespace vorp {
namespace {

// Every request here passes this origin: a URL that starts with it keeps the rest as its path, the
// example.com case keeps only the empty path, and the Access-Control-Allow-Origin header repeats
// this value.
constexpr std::string_view kOrigin = "vorp://localhost";

// Copies the body bytes into a string so EXPECT_EQ can compare it with text and print it on
// mismatch.
std::string bodyOf(const PageResponse& response) {
  return {response.body.begin(), response.body.end()};
}

// Takes the expected bytes straight from the table by key; "<missing>" makes a key the table lacks
// fail visibly instead of matching an empty body.
std::string fileText(std::string_view key) {
  auto bytes = testAssets().lookup(key);
  return bytes ? std::string(bytes->begin(), bytes->end()) : "<missing>";
}

// servedKey differs from the URL's path whenever a candidate or the index.html fallback answers.
struct RequestCase {
  std::string url;
  std::string servedKey;  // whose bytes come back
  std::string type;
};

// Test names show the requested URL.
void PrintTo(const RequestCase& request, std::ostream* out) {
  *out << request.url;
}

class PageRequestTest : public testing::TestWithParam<RequestCase> {};

// Every case must answer 200, fallbacks included, because the test table holds /index.html.
TEST_P(PageRequestTest, AnswersWithTheFileAndItsType) {
  const RequestCase& c = GetParam();
  PageResponse response = answerPageRequest(testAssets(), c.url, kOrigin);
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(bodyOf(response), fileText(c.servedKey)) << c.url;
  EXPECT_EQ(response.contentType, c.type) << c.url;
}

// Traced: "/docs" tries "/docs/index.html"; "/404" tries "/404.html"; a trailing "/" is dropped
// from "style.css/"; "\\" and "%5C" become "/"; "//assets/./app.js" collapses to "/assets/app.js";
// paths with ".." never reach /index.txt or /manifest.json and get index.html instead.
INSTANTIATE_TEST_SUITE_P(
    Rules, PageRequestTest,
    testing::Values(
        RequestCase{"vorp://localhost/", "/index.html", "text/html"},
        RequestCase{"vorp://localhost", "/index.html", "text/html"},
        RequestCase{"vorp://localhost/index.html", "/index.html", "text/html"},
        RequestCase{"vorp://localhost/favicon.ico?favicon.0b3bf435.ico", "/favicon.ico",
                    "image/vnd.microsoft.icon"},
        RequestCase{"vorp://localhost/assets/app.js#top", "/assets/app.js", "text/javascript"},
        RequestCase{"vorp://localhost/assets/style.css", "/assets/style.css", "text/css"},
        RequestCase{"vorp://localhost/assets/style.css/", "/assets/style.css", "text/css"},
        RequestCase{"vorp://localhost/with%20space.txt", "/with space.txt", "text/plain"},
        RequestCase{"vorp://localhost/%C3%BC.txt", "/ü.txt", "text/plain"},
        RequestCase{"vorp://localhost/assets\\app.js", "/assets/app.js", "text/javascript"},
        RequestCase{"vorp://localhost/assets%5Capp.js", "/assets/app.js", "text/javascript"},
        RequestCase{"vorp://localhost//assets/./app.js", "/assets/app.js", "text/javascript"},
        RequestCase{"vorp://localhost/404", "/404.html", "text/html"},
        RequestCase{"vorp://localhost/docs", "/docs/index.html", "text/html"},
        RequestCase{"vorp://localhost/docs/", "/docs/index.html", "text/html"},
        RequestCase{"vorp://localhost/index.txt", "/index.txt", "text/plain"},
        RequestCase{"vorp://localhost/manifest.json", "/manifest.json", "application/json"},
        // Typed by extension even though the text starts like XML.
        RequestCase{"vorp://localhost/file.svg", "/file.svg", "image/svg+xml"},
        // Plain words match no signature; a path without "." is typed by its whole text: unknown, so HTML.
        RequestCase{"vorp://localhost/notes", "/notes", "text/html"},
        // Nothing there: index.html, recognised as HTML by its bytes although the path says script.
        RequestCase{"vorp://localhost/assets/missing.js", "/index.html", "text/html"},
        RequestCase{"vorp://localhost/../index.txt", "/index.html", "text/html"},
        RequestCase{"vorp://localhost/assets/%2E%2E/index.txt", "/index.html", "text/html"},
        RequestCase{"vorp://localhost/docs/..\\manifest.json", "/index.html", "text/html"},
        // Another origin's URL leaves the empty path.
        RequestCase{"https://example.com/assets/app.js", "/index.html", "text/html"}));

// Two different keys must answer equal bodies.
TEST(PageRequests, IdenticalFilesShareTheirBytes) {
  EXPECT_EQ(bodyOf(answerPageRequest(testAssets(), "vorp://localhost/404.html", kOrigin)),
            bodyOf(answerPageRequest(testAssets(), "vorp://localhost/_not-found.html", kOrigin)));
}

// Exactly these two headers in this order; the origin value is the kOrigin argument, not taken
// from the URL.
TEST(PageRequests, SendsOnlyTheTypeAndTheOriginHeader) {
  PageResponse response = answerPageRequest(testAssets(), "vorp://localhost/", kOrigin);
  using Headers = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(response.headers,
            (Headers{{"Content-Type", "text/html"}, {"Access-Control-Allow-Origin", "vorp://localhost"}}));
}

// The HTML must arrive unchanged, trailing newline included.
TEST(PageRequests, HtmlArrivesByteForByte) {
  EXPECT_EQ(bodyOf(answerPageRequest(testAssets(), "vorp://localhost/", kOrigin)),
            "<!doctype html>\n<html><body>home</body></html>\n");
}

// "<html>" compressed with Brotli.
constexpr std::uint8_t kHtmlBlob[] = {0x8f, 0x02, 0x80, 0x3c, 0x68, 0x74, 0x6d, 0x6c, 0x3e, 0x03};
constexpr std::uint8_t kDamagedBlob[] = {0x8f, 0x02, 0x80, 0x3c, 0x68};
constexpr std::uint8_t kNotBrotli[] = {0xff, 0xff, 0xff, 0xff, 0xff, 0xff};

TEST(PageRequests, BytesThatDoNotDecompressCountAsNotFound) {
  const AssetBlob blobs[] = {
      {kHtmlBlob, sizeof kHtmlBlob}, {kDamagedBlob, sizeof kDamagedBlob}, {kNotBrotli, sizeof kNotBrotli}};
  // Records name blobs by index: /index.html uses blob 0, /cut.js blob 1, /noise.js blob 2.
  const AssetRecord records[] = {{"/cut.js", 1}, {"/index.html", 0}, {"/noise.js", 2}};
  AssetTable table(records, blobs);
  // Both keys exist, yet each answers index.html's decompressed "<html>" typed text/html, so bytes
  // that fail to decompress take the same fallback as a missing key.
  for (const char* url : {"vorp://localhost/cut.js", "vorp://localhost/noise.js"}) {
    PageResponse response = answerPageRequest(table, url, kOrigin);
    EXPECT_EQ(bodyOf(response), "<html>") << url;
    EXPECT_EQ(response.contentType, "text/html") << url;
  }
}

// Only /other.html exists, so even the fallback fails and the answer is a 500 in plain text.
TEST(PageRequests, WithoutIndexHtmlAnswers500) {
  const AssetBlob blobs[] = {{kHtmlBlob, sizeof kHtmlBlob}};
  const AssetRecord records[] = {{"/other.html", 0}};
  PageResponse response =
      answerPageRequest(AssetTable(records, blobs), "vorp://localhost/some%20page?x", kOrigin);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.contentType, "text/plain");
  // The prepared path appears: "some%20page?x" loses its query and decodes "%20" to "some page".
  EXPECT_EQ(bodyOf(response), "asset not found: some page");
  // The error response still carries the origin header, as its last header.
  EXPECT_EQ(response.headers.back().second, "vorp://localhost");
}

TEST(RequestPath, PreparesThePath) {
  // The origin, the query, one trailing "/" and one leading "/" are removed.
  EXPECT_EQ(prepareRequestPath("vorp://localhost/a/b/?q=1", kOrigin), "a/b");
  // An incomplete escape like "%2" is kept as it stands rather than failing.
  EXPECT_EQ(prepareRequestPath("vorp://localhost/a%2", kOrigin), "a%2");
  // "%FF" decodes to a byte that is not valid UTF-8, which becomes the UTF-8 replacement
  // character.
  EXPECT_EQ(prepareRequestPath("vorp://localhost/%FF.txt", kOrigin), "\xEF\xBF\xBD.txt");
  // Decoding comes before the leading "/" is cut: "/%2Fx" decodes to "//x", and removing one "/"
  // leaves "/x".
  EXPECT_EQ(prepareRequestPath("vorp://localhost/%2Fx", kOrigin), "/x");  // one leading "/" goes
  EXPECT_EQ(prepareRequestPath("vorp://localhost//", kOrigin), "");       // "/" cut, then the leading one
}

// Keys get a leading "/", "\\" turns into "/", and "." and empty components go, while ".." stays a
// literal component that is never resolved.
TEST(RequestPath, KeysKeepParentComponentsInside) {
  EXPECT_EQ(assetKey("a/../b"), "/a/../b");
  EXPECT_EQ(assetKey("..\\..\\etc/passwd"), "/../../etc/passwd");
  EXPECT_EQ(assetKey("./a//b/."), "/a/b");
  EXPECT_EQ(assetKey("index.html"), "/index.html");
}

struct SniffCase {
  std::string bytes;
  std::string type;
};

// HTML is found after leading whitespace and in either case; the tag name must match whole, so
// "<header>" sniffs as nothing.
TEST(ContentType, SniffsTheCommonKinds) {
  using namespace std::string_literals;
  const SniffCase cases[] = {
      {"\x89PNG\r\n\x1a\n...."s, "image/png"},
      {"\0\0\1\0\1\0"s, "image/vnd.microsoft.icon"},
      {"GIF89a..."s, "image/gif"},
      {"RIFF\x10\0\0\0WAVEfmt "s, "audio/x-wav"},
      {"fLaC\0\0"s, "audio/x-flac"},
      {"PK\x03\x04...."s, "application/zip"},
      {"%PDF-1.7"s, "application/pdf"},
      {"wOF2...."s, "font/woff2"},
      {"\x7f"
       "ELF\2\1"s,
       "application/x-executable"},
      {"  \n<!DOCTYPE HTML><html>"s, "text/html"},
      {"<HTML lang=en>"s, "text/html"},
      {"<?xml version=\"1.0\"?>"s, "text/xml"},
      {"#!/bin/sh\n"s, "text/x-shellscript"},
  };
  for (const auto& c : cases) {
    // Views the string's characters as bytes without copying; the span is valid only while c.bytes
    // lives.
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size());
    // value_or("none") prints a failed sniff as a plain mismatch.
    EXPECT_EQ(sniffContentType(bytes).value_or("none"), c.type) << c.bytes;
  }
  const std::string notHtml = "<header>";
  EXPECT_FALSE(
      sniffContentType(std::span(reinterpret_cast<const std::uint8_t*>(notHtml.data()), notHtml.size())));
}

TEST(ContentType, TypesByExtension) {
  // less, sass and styl count as CSS; unknown extensions such as .wasm, and "a.b/c", get the
  // text/html default; "js" with no "." matches as its whole text.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.csv", "text/csv"},
      {"a.html", "text/html"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"a.rtf", "application/rtf"},
      {"a.svg", "image/svg+xml"},
      {"a.txt", "text/plain"},
      {"a.wasm", "text/html"},
      {"js", "text/javascript"},
      {"a.b/c", "text/html"},
  };
  for (auto [path, type] : cases) EXPECT_EQ(contentTypeByExtension(path), type) << path;
}

}  // namespace
}  // namespace vorp
