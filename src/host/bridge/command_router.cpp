// Dispatch of admitted calls: arguments read, service run, result written as the answer.
#include "host/bridge/command_router.h"

#include <algorithm>

#include "base/errors.h"
#include "base/json_writer.h"
#include "host/bridge/command_arguments.h"
#include "host/bridge/store_actions.h"
#include "host/page/request_path.h"
#include "host/services/argument_faults.h"
#include "host/services/command_names.h"
#include "host/services/utf8_text.h"

namespace vorp {
namespace {

namespace c = commands;

// offersGroup and knowsCommand consult this list, and runService has one branch for each of its
// sixteen entries.
constexpr std::string_view kServiceCommands[] = {
    c::kResolveAppLocalDataDir, c::kResolveHomeDir, c::kJoinPath,     c::kBaseName,
    c::kListDirectory,          c::kReadFileBytes,  c::kReadFileText, c::kWriteFileBytes,
    c::kWriteFileText,          c::kFileExists,     c::kRemoveFile,   c::kOpenFileDialog,
    c::kSaveFileDialog,         c::kShowMessage,    c::kAskYesNo,     c::kLogInfo,
};

std::string fullName(std::string_view group, std::string_view name) {
  return std::string(group) + "|" + std::string(name);
}

// Writes the text as a JSON string literal, so the page decodes it as a string.
InvokeReply textReply(std::string_view text) {
  std::string json;
  appendJsonString(json, text);
  return InvokeReply::json(json);
}

InvokeReply boolReply(bool value) {
  return InvokeReply::json(value ? "true" : "false");
}

InvokeReply nullReply() {
  return InvokeReply::json("null");
}

// nullopt becomes JSON null.
InvokeReply optionalTextReply(const std::optional<std::string>& text) {
  return text ? textReply(*text) : nullReply();
}

// Builds a JSON array with one object per entry, carrying its name and the three kind flags.
InvokeReply entriesReply(const std::vector<DirectoryEntry>& entries) {
  JsonWriter out;
  out.beginArray();
  for (const auto& entry : entries) {
    out.beginObject()
        .key("name")
        .value(entry.name)
        .key("isDirectory")
        .value(entry.isDirectory)
        .key("isFile")
        .value(entry.isFile)
        .key("isSymlink")
        .value(entry.isSymlink)
        .endObject();
  }
  out.endArray();
  return InvokeReply::json(out.text());
}

// No choice, or an empty list, gives null. In single mode only the first path is sent even if more
// came back, so paths {"a","b"} with multiple false give "a"; in multiple mode all of them go as
// an array.
InvokeReply chosenPathsReply(const std::optional<std::vector<std::string>>& paths, bool multiple) {
  if (!paths || paths->empty()) return nullReply();
  if (!multiple) return textReply(paths->front());
  JsonWriter out;
  out.beginArray();
  for (const auto& path : *paths) out.value(path);
  out.endArray();
  return InvokeReply::json(out.text());
}

// A byte payload has no record, so readers see an empty object. It is a function-local static so
// that the returned reference stays valid after the call.
const nlohmann::json& recordOf(const InvokeRequest& request) {
  static const nlohmann::json kNoRecord = nlohmann::json::object();
  const auto* json = std::get_if<nlohmann::json>(&request.payload);
  return json ? *json : kNoRecord;
}

// The bytes of a write: the raw body, or a JSON list of byte values.
Bytes writeBody(const InvokeRequest& request) {
  // A raw body is copied as is. A JSON body must be an array of integers from 0 to 255: [72, 105]
  // gives two bytes, while 256, -1, 1.5 or an empty body (read as {}) fail with the
  // unexpected-body text.
  if (const auto* bytes = std::get_if<Bytes>(&request.payload)) return *bytes;
  const auto& json = std::get<nlohmann::json>(request.payload);
  if (!json.is_array()) throw HostFailure(std::string(kUnexpectedInvokeBody));
  Bytes out;
  out.reserve(json.size());
  for (const auto& item : json) {
    if (!item.is_number_integer() || item.get<std::int64_t>() < 0 || item.get<std::int64_t>() > 255)
      throw HostFailure(std::string(kUnexpectedInvokeBody));
    out.push_back(static_cast<std::uint8_t>(item.get<std::int64_t>()));
  }
  return out;
}

// The path comes from the header named "path" because the body carries the bytes. It is passed
// through percentDecode and must then be valid UTF-8.
std::string writePath(const InvokeRequest& request) {
  auto found = request.headers.find("path");
  if (found == request.headers.end()) throw HostFailure(std::string(kMissingFilePath));
  std::string path = percentDecode(found->second);
  if (!isValidUtf8(path)) throw HostFailure(std::string(kPathNotUtf8));
  return path;
}

}  // namespace

// The store group is always offered; any other group is offered when it equals the group part, as
// splitCommand gives it, of some service command.
bool CommandRouter::offersGroup(std::string_view group) const {
  if (group == kStoreGroup) return true;
  return std::any_of(std::begin(kServiceCommands), std::end(kServiceCommands),
                     [&](std::string_view command) { return splitCommand(command).first == group; });
}

// Store names are checked against the snapshot, the sample-columns query and the store's actions;
// every other pair must form one of the service commands exactly.
bool CommandRouter::knowsCommand(std::string_view group, std::string_view name) const {
  if (group == kStoreGroup) {
    return name == kStoreSnapshot || name == kStoreSampleColumns ||
           std::find(std::begin(kStoreActions), std::end(kStoreActions), name) != std::end(kStoreActions);
  }
  std::string command = fullName(group, name);
  return std::find(std::begin(kServiceCommands), std::end(kServiceCommands), command) !=
         std::end(kServiceCommands);
}

// Store commands run synchronously and service commands are awaited. A HostFailure passes its text
// on as the failure reply, and failureText turns any other exception into text, so every call
// yields one reply and the Bridge's answer is always called.
Task<InvokeReply> CommandRouter::run(InvokeRequest request) {
  try {
    if (splitCommand(request.command).first == kStoreGroup) co_return runStore(request);
    Task<InvokeReply> service = runService(request);
    co_return co_await std::move(service);
  } catch (const HostFailure& failure) {
    co_return InvokeReply::failure(failure.what());
  } catch (...) {
    co_return InvokeReply::failure(failureText(std::current_exception()));
  }
}

// Only sampleColumns goes through query, and an empty result becomes null. Any name other than the
// two read commands is passed to the store as an action with the record, and is answered with null
// when it returns.
InvokeReply CommandRouter::runStore(const InvokeRequest& request) {
  std::string_view name = splitCommand(request.command).second;
  const nlohmann::json& args = recordOf(request);
  if (name == kStoreSnapshot) return InvokeReply::json(store_.snapshotJson());
  if (name == kStoreSampleColumns) {
    std::optional<std::string> answer = store_.query(name, args);
    return answer ? InvokeReply::json(*answer) : nullReply();
  }
  store_.command(name, args);
  return nullReply();
}

// The path is read before the body, so a missing or non-UTF-8 path fails before the bytes are
// checked. A text write passes the bytes on as a string unchanged, with no UTF-8 check here.
Task<InvokeReply> CommandRouter::runWrite(const InvokeRequest& request) {
  std::string path = writePath(request);
  Bytes bytes = writeBody(request);
  if (request.command == c::kWriteFileBytes) {
    Task<void> writing = services_.writeFileBytes(std::move(path), std::move(bytes));
    co_await std::move(writing);
  } else {
    Task<void> writing = services_.writeFileText(std::move(path), std::string(bytes.begin(), bytes.end()));
    co_await std::move(writing);
  }
  co_return nullReply();
}

// request refers to run's parameter, which stays alive in run's frame while this task is awaited.
// Writes are handled before CommandArguments is built because their arguments come from a header
// and the body, not from a record.
Task<InvokeReply> CommandRouter::runService(const InvokeRequest& request) {
  const std::string& command = request.command;
  if (command == c::kWriteFileBytes || command == c::kWriteFileText) {
    Task<InvokeReply> writing = runWrite(request);
    co_return co_await std::move(writing);
  }
  CommandArguments args(command, recordOf(request));
  if (command == c::kResolveAppLocalDataDir) {
    Task<std::string> folder = services_.resolveAppLocalDataDir();
    co_return textReply(co_await std::move(folder));
  }
  if (command == c::kResolveHomeDir) {
    Task<std::string> folder = services_.resolveHomeDir();
    co_return textReply(co_await std::move(folder));
  }
  if (command == c::kJoinPath) {
    Task<std::string> joined = services_.joinPath(args.texts("paths"));
    co_return textReply(co_await std::move(joined));
  }
  if (command == c::kBaseName) {
    Task<std::string> name = services_.baseName(args.text("path"));
    co_return textReply(co_await std::move(name));
  }
  if (command == c::kListDirectory) {
    Task<std::vector<DirectoryEntry>> listing = services_.listDirectory(args.text("path"));
    co_return entriesReply(co_await std::move(listing));
  }
  if (command == c::kReadFileBytes) {
    Task<Bytes> reading = services_.readFileBytes(args.text("path"));
    co_return InvokeReply::bytes(co_await std::move(reading));
  }
  if (command == c::kReadFileText) {
    Task<std::string> reading = services_.readFileText(args.text("path"));
    std::string text = co_await std::move(reading);
    co_return textReply(text);
  }
  if (command == c::kFileExists) {
    Task<bool> exists = services_.fileExists(args.text("path"));
    co_return boolReply(co_await std::move(exists));
  }
  if (command == c::kRemoveFile) {
    Task<void> removing = services_.removeFile(args.text("path"));
    co_await std::move(removing);
    co_return nullReply();
  }
  if (command == c::kOpenFileDialog) {
    // Braced initialization evaluates left to right, so when several arguments are bad, the first
    // one in this order is reported.
    OpenDialogOptions options{args.flag("multiple"), args.flag("directory"), args.optionalText("defaultPath"),
                              args.filters("filters")};
    // multiple is saved before options is moved into the dialog call.
    bool multiple = options.multiple;
    Task<std::optional<std::vector<std::string>>> choosing = services_.openFileDialog(std::move(options));
    co_return chosenPathsReply(co_await std::move(choosing), multiple);
  }
  if (command == c::kSaveFileDialog) {
    SaveDialogOptions options{args.optionalText("defaultPath"), args.filters("filters")};
    Task<std::optional<std::string>> choosing = services_.saveFileDialog(std::move(options));
    co_return optionalTextReply(co_await std::move(choosing));
  }
  if (command == c::kShowMessage) {
    std::string message = args.text("message");
    // A missing or null title becomes empty and a missing kind becomes "info"; the kind text is
    // passed on with no check here.
    MessageBoxOptions options{args.optionalText("title").value_or(""),
                              args.optionalText("kind").value_or("info")};
    Task<void> showing = services_.showMessage(std::move(message), std::move(options));
    co_await std::move(showing);
    co_return nullReply();
  }
  if (command == c::kAskYesNo) {
    std::string message = args.text("message");
    MessageBoxOptions options{args.optionalText("title").value_or(""),
                              args.optionalText("kind").value_or("info")};
    Task<bool> asking = services_.askYesNo(std::move(message), std::move(options));
    co_return boolReply(co_await std::move(asking));
  }
  if (command == c::kLogInfo) {
    std::string message = args.text("message");
    Task<void> logging = services_.logInfo(std::move(message), args.optionalText("location"));
    co_await std::move(logging);
    co_return nullReply();
  }
  // Only an unknown name reaches here. run catches the HostFailure and sends it back as the
  // failure reply, for example "Command xyz not found".
  auto [group, name] = splitCommand(command);
  throw HostFailure("Command " + std::string(name) + " not found");
}

}  // namespace vorp
