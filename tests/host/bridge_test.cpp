// Calls through the bridge: dropped, refused and admitted calls, the services' arguments and answers, the
// store's group, and the endpoint's form of a call.
#include <gtest/gtest.h>

#include <fstream>

#include "base/errors.h"
#include "base/plain_loop.h"
#include "host/bridge/bridge.h"
#include "host/bridge/bridge_script.h"
#include "support/failure_of.h"
#include "support/scripted_services.h"
#include "support/temp_dir.h"

namespace vorp {
namespace {

constexpr std::string_view kKey = "HelloWorldHelloWorld";
const CallSender kOwnPage{"main", true};

// Records every store command and answers one query, sampleColumns for sampleId 7. Any other query
// yields nullopt, which the bridge answers as "null".
class RecordingStore final : public StoreCommands {
 public:
  std::string snapshotJson() const override { return R"({"revision":3})"; }
  void command(std::string_view action, const nlohmann::json& args) override {
    commands.emplace_back(std::string(action), args);
  }
  std::optional<std::string> query(std::string_view name, const nlohmann::json& args) const override {
    // value() gives 0 when sampleId is absent, so a missing id also yields no answer.
    if (name == "sampleColumns" && args.value("sampleId", 0) == 7) return R"({"sampleId":7,"columns":[]})";
    return std::nullopt;
  }
  std::vector<std::pair<std::string, nlohmann::json>> commands;
};

// The request as it reaches the endpoint: command, key and headers as headers, the payload as the body;
// `reads` counts the reads of the body.
EndpointMessage endpointMessage(const InvokeRequest& request, int* reads = nullptr) {
  EndpointMessage message;
  message.headers = request.headers;
  message.headers["vorp-command"] = request.command;
  message.headers["vorp-invoke-key"] = request.key;
  std::vector<std::uint8_t> body;
  // The content type set here is what endpointPayload uses to choose between JSON and bytes.
  if (const auto* json = std::get_if<nlohmann::json>(&request.payload)) {
    message.headers["content-type"] = "application/json";
    std::string text = json->dump();
    body.assign(text.begin(), text.end());
  } else {
    message.headers["content-type"] = "application/octet-stream";
    body = std::get<std::vector<std::uint8_t>>(request.payload);
  }
  // The lambda copies the body, so every read returns it whole and ignores the limit. reads points
  // at a counter owned by the caller, which must outlive the message.
  message.readBody = [body, reads](std::size_t) {
    if (reads) ++*reads;
    return body;
  };
  return message;
}

struct BridgeFixture {
  PlainLoop loop;
  TempDir temp;
  ScriptedServices services{loop};
  RecordingStore store;
  CommandRouter router{services, store};
  PermissionSet permissions = grantedPermissions();
  // The bridge takes its own AccessCheck built from the key, the granted set and the same router
  // it dispatches to.
  Bridge bridge{AccessCheck(std::string(kKey), permissions, router), router};

  // The answer, run to the end; none when the call was never answered.
  std::optional<InvokeReply> send(InvokeRequest request, CallSender sender = kOwnPage) {
    std::optional<InvokeReply> reply;
    int answers = 0;
    // Answers can arrive asynchronously through the loop, so it is drained before returning. The
    // callback may run zero times or once, and more than once fails the test.
    bridge.handle(endpointMessage(request), sender, [&](InvokeReply answer) {
      reply = std::move(answer);
      ++answers;
    });
    loop.runUntilIdle();
    EXPECT_LE(answers, 1);
    return reply;
  }
  // Always sends the right key from the own page, so only the command and payload vary.
  std::optional<InvokeReply> send(std::string command, nlohmann::json payload) {
    InvokeRequest request;
    request.command = std::move(command);
    request.key = kKey;
    request.payload = std::move(payload);
    return send(std::move(request));
  }
};

std::string text(const std::optional<InvokeReply>& reply) {
  // Gives "<no answer>" so a failed expectation prints it instead of reading an empty optional.
  return reply ? std::string(reply->bodyText()) : "<no answer>";
}

TEST(Bridge, AWrongKeyIsNeverAnsweredAndNothingRuns) {
  BridgeFixture f;
  InvokeRequest request;
  request.command = "log|info";
  request.key = "not the key";
  request.payload = nlohmann::json{{"level", 3}, {"message", "from a stranger"}};
  std::optional<InvokeReply> reply;
  // handle returns false when a call is dropped. Even after the loop drains, no reply comes and
  // nothing is logged.
  EXPECT_FALSE(
      f.bridge.handle(endpointMessage(request), kOwnPage, [&](InvokeReply answer) { reply = answer; }));
  f.loop.runUntilIdle();
  EXPECT_FALSE(reply);
  EXPECT_TRUE(f.services.logLines().empty());
}

struct ScreeningCase {
  std::string name;
  std::string command;
  std::string key;
  CallSender sender;
  bool answered;
  bool bodyRead;
};

// "answered" is also handle's expected return. Refused calls are kept and answered, but only
// admitted ones read their body, and exactly once.
TEST(Bridge, ReadsTheBodyOfAnAdmittedCallOnly) {
  const ScreeningCase cases[] = {
      {"admitted", "log|info", std::string(kKey), kOwnPage, true, true},
      {"wrong key", "log|info", "HelloWorldHelloWorle", kOwnPage, false, false},
      {"no key", "log|info", "", kOwnPage, false, false},
      {"foreign page", "log|info", std::string(kKey), {"main", false}, true, false},
      {"not granted", "files|mkdir", std::string(kKey), kOwnPage, true, false},
  };
  for (const auto& c : cases) {
    BridgeFixture f;
    InvokeRequest request;
    request.command = c.command;
    request.key = c.key;
    request.payload = nlohmann::json{{"level", 3}, {"message", "hello"}};
    int reads = 0;
    int answers = 0;
    bool kept = f.bridge.handle(endpointMessage(request, &reads), c.sender, [&](InvokeReply) { ++answers; });
    f.loop.runUntilIdle();
    EXPECT_EQ(kept, c.answered) << c.name;
    EXPECT_EQ(answers, c.answered ? 1 : 0) << c.name;
    EXPECT_EQ(reads, c.bodyRead ? 1 : 0) << c.name;
  }
}

// The store's command list staying empty shows the refusal happened before any dispatch.
TEST(Bridge, RefusesAForeignPageWithoutRunningTheCommand) {
  BridgeFixture f;
  InvokeRequest request;
  request.command = "store|createNewCard";
  request.key = kKey;
  std::optional<InvokeReply> reply = f.send(request, {"main", false});
  ASSERT_TRUE(reply);
  EXPECT_FALSE(reply->ok);
  EXPECT_EQ(text(reply), "Command store|createNewCard not allowed by ACL");
  EXPECT_TRUE(f.store.commands.empty());
}

TEST(Bridge, ALogCallReachesTheLogService) {
  BridgeFixture f;
  auto reply =
      f.send("log|info", {{"level", 3}, {"message", "rendered"}, {"location", "App (main.tsx:1:2)"}});
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->ok);
  // A command with no result answers "null". Only the message text reaches the log lines; level
  // and location are not part of them.
  EXPECT_EQ(text(reply), "null");
  ASSERT_EQ(f.services.logLines().size(), 1u);
  EXPECT_EQ(f.services.logLines()[0], "rendered");
}

// The snapshot is the store's JSON text unchanged. setCardName reaches command() with the "store|"
// prefix removed. A sampleColumns query carries all its args, so an unknown sampleId gives "null".
TEST(Bridge, CarriesTheStoreProtocol) {
  BridgeFixture f;
  EXPECT_EQ(text(f.send("store|snapshot", nlohmann::json::object())), R"({"revision":3})");
  EXPECT_EQ(text(f.send("store|setCardName", {{"cardId", 4}, {"name", "Keys"}})), "null");
  ASSERT_EQ(f.store.commands.size(), 1u);
  EXPECT_EQ(f.store.commands[0].first, "setCardName");
  EXPECT_EQ(f.store.commands[0].second["name"], "Keys");
  EXPECT_EQ(text(f.send("store|sampleColumns", {{"sampleId", 7}, {"width", 10}})),
            R"({"sampleId":7,"columns":[]})");
  EXPECT_EQ(text(f.send("store|sampleColumns", {{"sampleId", 8}, {"width", 10}})), "null");
}

struct FaultCase {
  std::string command;
  nlohmann::json payload;
  std::string failure;
};

// Each fault answers ok false with its text: a missing key, a wrong type, a non-object payload, or
// a path that uses "../".
TEST(Bridge, AnswersArgumentFaultsWithTheirTexts) {
  BridgeFixture f;
  const FaultCase cases[] = {
      {"files|exists", nlohmann::json::object(), "command files|exists missing required key path"},
      {"files|exists",
       {{"path", 5}},
       "invalid args `path` for command `files|exists`: invalid type: integer `5`, expected a string"},
      {"paths|join",
       {{"paths", "a"}},
       "invalid args `paths` for command `paths|join`: invalid type: string \"a\", expected a sequence"},
      {"dialogs|open",
       {{"multiple", "yes"}},
       "invalid args `multiple` for command `dialogs|open`: invalid type: string \"yes\", expected a "
       "boolean"},
      {"files|read_bytes",
       {{"path", "/a/../b.wav"}},
       "invalid args `path` for command `files|read_bytes`: invalid value: string \"/a/../b.wav\", expected "
       "Unsafe "
       "PathBuf: cannot traverse directory, rewrite the path without the use of `../`"},
      {"dialogs|message", nlohmann::json::array(),
       "invalid args `message` for command `dialogs|message`: invalid type: sequence, expected a map of "
       "arguments"},
  };
  for (const auto& c : cases) {
    auto reply = f.send(c.command, c.payload);
    ASSERT_TRUE(reply) << c.command;
    EXPECT_FALSE(reply->ok) << c.command;
    EXPECT_EQ(text(reply), c.failure) << c.command;
  }
}

TEST(Bridge, AdmitsAPathAnywhere) {
  BridgeFixture f;
  // A path that does not exist answers false, not an error.
  EXPECT_EQ(text(f.send("files|exists", {{"path", "/no/such/folder/anywhere.wav"}})), "false");
  EXPECT_EQ(text(f.send("files|exists", {{"path", f.temp.path()}})), "true");
  // In join, "../c.bin" cancels "b", so the result is "/a/c.bin", even though a "../" path is
  // refused for read_bytes.
  EXPECT_EQ(text(f.send("paths|join", {{"paths", {"/a", "b", "../c.bin"}}})), "\"/a/c.bin\"");
}

TEST(Bridge, ReadsAnswerRawBytes) {
  BridgeFixture f;
  std::string path = f.temp.path() + "/x.bin";
  std::ofstream(path, std::ios::binary) << std::string("\0\x01\xff", 3);
  auto reply = f.send("files|read_bytes", {{"path", path}});
  ASSERT_TRUE(reply);
  // The reply is raw bytes rather than JSON. Bytes 0 and 255 show no text decoding happens.
  EXPECT_EQ(reply->kind, ReplyBody::bytes);
  EXPECT_EQ(reply->body, (std::vector<std::uint8_t>{0, 1, 255}));
}

// The target path travels in the optional "path" header; the payload is the file content.
InvokeRequest writeCall(std::string command, InvokePayload payload, std::optional<std::string> pathHeader) {
  InvokeRequest request;
  request.command = std::move(command);
  request.key = kKey;
  request.payload = std::move(payload);
  if (pathHeader) request.headers["path"] = *pathHeader;
  return request;
}

// The header is percent-decoded, so "%20" becomes a space. write_text also takes a JSON array of
// byte numbers. The faults cover a missing header, "%FF" decoding to bytes that are not UTF-8, a
// JSON object or a number above 255 as body, and a "../" path.
TEST(Bridge, WritesTakeTheBodyAndThePathHeader) {
  BridgeFixture f;
  std::string path = f.temp.path() + "/a b.txt";
  std::string encoded = f.temp.path() + "/a%20b.txt";
  auto reply = f.send(writeCall("files|write_bytes", std::vector<std::uint8_t>{'h', 'i'}, encoded));
  EXPECT_TRUE(reply && reply->ok) << text(reply);
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "hi");

  // The bytes as a JSON list of numbers.
  reply = f.send(writeCall("files|write_text", nlohmann::json::array({111, 107}), encoded));
  EXPECT_TRUE(reply && reply->ok) << text(reply);
  std::ifstream again(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), "ok");

  const std::pair<InvokeRequest, std::string> faults[] = {
      {writeCall("files|write_bytes", std::vector<std::uint8_t>{1}, std::nullopt), "missing file path"},
      {writeCall("files|write_bytes", std::vector<std::uint8_t>{1}, "/tmp/%FF"), "path is not a valid UTF-8"},
      {writeCall("files|write_bytes", nlohmann::json{{"path", "/tmp/x"}}, "/tmp/x"),
       "unexpected invoke body"},
      {writeCall("files|write_bytes", nlohmann::json::array({256}), "/tmp/x"), "unexpected invoke body"},
      {writeCall("files|write_text", std::vector<std::uint8_t>{1}, "/tmp/../x"),
       "Unsafe PathBuf: cannot traverse directory, rewrite the path without the use of `../`"},
  };
  for (const auto& [request, failure] : faults) EXPECT_EQ(text(f.send(request)), failure);
}

// askedLimit records the bound endpointPayload passes to readBody.
EndpointMessage bodyOf(std::string contentType, std::string body, std::size_t* askedLimit = nullptr) {
  EndpointMessage message;
  message.headers = {{"content-type", std::move(contentType)}};
  message.readBody = [body = std::move(body), askedLimit](std::size_t limit) {
    if (askedLimit) *askedLimit = limit;
    return std::vector<std::uint8_t>(body.begin(), body.end());
  };
  return message;
}

TEST(BridgeProtocol, ReadsAnEndpointRequest) {
  // Header values are percent-decoded, so "%7C" becomes "|". Both ids parse as unsigned numbers,
  // and 4294967295, the 32-bit maximum, is accepted.
  InvokeRequest request = endpointCall({{"vorp-command", "store%7Csnapshot"},
                                        {"vorp-invoke-key", "k"},
                                        {"vorp-callback", "12"},
                                        {"vorp-error", "4294967295"}});
  EXPECT_EQ(request.command, "store|snapshot");
  EXPECT_EQ(request.key, "k");
  EXPECT_EQ(request.callbackId, 12u);
  EXPECT_EQ(request.errorId, 4294967295u);

  EXPECT_EQ(std::get<nlohmann::json>(endpointPayload(bodyOf("application/json", R"({"a":1})")))["a"], 1);
  // An empty JSON body reads as an empty object, not a parse error.
  EXPECT_EQ(std::get<nlohmann::json>(endpointPayload(bodyOf("application/json", ""))),
            nlohmann::json::object());
  EXPECT_EQ(
      std::get<std::vector<std::uint8_t>>(endpointPayload(bodyOf("application/octet-stream", "\x01\x02"))),
      (std::vector<std::uint8_t>{1, 2}));
}

TEST(BridgeProtocol, RefusesAPayloadThatIsNotJsonOrTooDeep) {
  const std::pair<std::string, std::string> cases[] = {
      {"{", "the invoke payload is not JSON: parse error at line 1, column 2: "},
      {std::string(160000, '[') + std::string(160000, ']'),
       "Invalid invoke payload: nested deeper than 512 levels"},
  };
  // Only prefixes are compared, because the parser's own detail follows. 160000 brackets pass the
  // 512-level bound.
  for (const auto& [body, failure] : cases) {
    std::string text = failureTextOf([&] { return endpointPayload(bodyOf("application/json", body)); });
    EXPECT_TRUE(text.starts_with(failure)) << text;
  }
}

// JSON bodies are asked for at most kMaxRecordBytes and byte bodies for kMaxWriteBytes. The fake
// returns more than asked, and the payload is still refused, so the size is checked on what comes
// back.
TEST(BridgeProtocol, ReadsABodyOnlyUpToItsBound) {
  std::size_t asked = 0;
  std::string tooLong(kMaxRecordBytes + 1, ' ');
  EXPECT_EQ(failureTextOf([&] { return endpointPayload(bodyOf("application/json", tooLong, &asked)); }),
            "the invoke payload is larger than 16 MiB");
  EXPECT_EQ(asked, kMaxRecordBytes);
  endpointPayload(bodyOf("application/octet-stream", "bytes", &asked));
  EXPECT_EQ(asked, kMaxWriteBytes);
}

// The key appears only as a literal inside the script, the platform info is frozen, and calls go
// to the invoke URL. No '@' appears anywhere.
TEST(BridgeScript, CarriesTheKeyOnlyInsideItsClosure) {
  std::string script = bridgeScript("HelloWorldHelloWorld", R"({"platform":"linux"})");
  EXPECT_NE(script.find("const key = \"HelloWorldHelloWorld\";"), std::string::npos);
  EXPECT_NE(script.find("Object.freeze({\"platform\":\"linux\"})"), std::string::npos);
  EXPECT_NE(script.find("\"vorp://localhost/.vorp/invoke\""), std::string::npos);
  EXPECT_EQ(script.find('@'), std::string::npos);
}

}  // namespace
}  // namespace vorp
