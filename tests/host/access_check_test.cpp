// The access check in its order: key, origin, access, group, command; and the program's granted set.
#include <gtest/gtest.h>

#include "base/plain_loop.h"
#include "host/access/access_check.h"
#include "host/access/invoke_key.h"
#include "host/bridge/command_router.h"
#include "support/scripted_services.h"

namespace vorp {
namespace {

// The fixture's check expects exactly this text. The bad keys below differ from it by one last
// character or by length.
constexpr std::string_view kKey = "HelloWorldHelloWorld";

// A store that does nothing: an empty snapshot, ignored commands and no query answers. It is here
// only so the router can be built.
class NoStore final : public StoreCommands {
 public:
  std::string snapshotJson() const override { return "{}"; }
  void command(std::string_view, const nlohmann::json&) override {}
  std::optional<std::string> query(std::string_view, const nlohmann::json&) const override {
    return std::nullopt;
  }
};

// Members are built in declaration order. The router needs services and store, and the check takes
// the key, the granted set and the router, so each must be declared before what uses it.
struct Fixture {
  PlainLoop loop;
  ScriptedServices services{loop};
  NoStore store;
  CommandRouter router{services, store};
  PermissionSet permissions = grantedPermissions();
  AccessCheck check{std::string(kKey), permissions, router};
};

// Builds a request with no payload. The key defaults to the right one, so only the cases that vary
// it spell a key out.
InvokeRequest call(std::string command, std::string key = std::string(kKey)) {
  InvokeRequest request;
  request.command = std::move(command);
  request.key = std::move(key);
  return request;
}

// The main window's label with the local flag set, the only sender every grant in the granted set
// names.
const CallSender kOwnPage{"main", true};

struct CheckCase {
  std::string name;
  InvokeRequest request;
  CallSender sender;
  AccessVerdict verdict;
  std::string failure;
};

// Key failures give drop with an empty failure text, so nothing is answered. Failures of window,
// origin or grant give refuse with the "Command X not allowed by ACL" text.
TEST(AccessCheck, DecidesInItsOrder) {
  Fixture f;
  const CheckCase cases[] = {
      {"granted", call("files|exists"), kOwnPage, AccessVerdict::admit, ""},
      {"store action", call("store|selectCard"), kOwnPage, AccessVerdict::admit, ""},
      {"log", call("log|info"), kOwnPage, AccessVerdict::admit, ""},
      {"wrong key", call("files|exists", "HelloWorldHelloWorle"), kOwnPage, AccessVerdict::drop, ""},
      {"missing key", call("files|exists", ""), kOwnPage, AccessVerdict::drop, ""},
      {"short key", call("files|exists", "HelloWorld"), kOwnPage, AccessVerdict::drop, ""},
      // The key comes first: a wrong key on a command that is not even granted is still only dropped.
      {"wrong key, refused command", call("files|mkdir", "x"), {"other", false}, AccessVerdict::drop, ""},
      {"other window",
       call("files|exists"),
       {"second", true},
       AccessVerdict::refuse,
       "Command files|exists not allowed by ACL"},
      {"foreign page",
       call("files|exists"),
       {"main", false},
       AccessVerdict::refuse,
       "Command files|exists not allowed by ACL"},
      {"file command not granted", call("files|mkdir"), kOwnPage, AccessVerdict::refuse,
       "Command files|mkdir not allowed by ACL"},
      {"confirmation box", call("dialogs|confirm"), kOwnPage, AccessVerdict::refuse,
       "Command dialogs|confirm not allowed by ACL"},
      {"window command", call("window|set_title"), kOwnPage, AccessVerdict::refuse,
       "Command window|set_title not allowed by ACL"},
      {"unknown store action", call("store|eraseDisk"), kOwnPage, AccessVerdict::refuse,
       "Command store|eraseDisk not allowed by ACL"},
      {"no group", call("exists"), kOwnPage, AccessVerdict::refuse, "Command exists not allowed by ACL"},
  };
  for (const auto& c : cases) {
    AccessDecision decision = f.check.check(c.request, c.sender);
    EXPECT_EQ(decision.verdict, c.verdict) << c.name;
    EXPECT_EQ(decision.failure, c.failure) << c.name;
  }
}

// A grant is not enough on its own. The wider set admits "menu|new", but the router has no menu
// group. It admits "files|mkdir", but the files group has no mkdir. Each therefore fails with the
// router's own text rather than the ACL text.
TEST(AccessCheck, AGrantedGroupMustBeOfferedAndKnowTheCommand) {
  Fixture f;
  PermissionSet wider({{"menu|new", "main", true}, {"files|mkdir", "main", true}});
  AccessCheck check(std::string(kKey), wider, f.router);
  EXPECT_EQ(check.check(call("menu|new"), kOwnPage).failure, "plugin menu not found");
  EXPECT_EQ(check.check(call("files|mkdir"), kOwnPage).failure, "Command mkdir not found");
}

// The second argument lists denied commands, and a denial outweighs a grant of the same command
// for the same window and origin.
TEST(AccessCheck, DeniedEntriesComeFirst) {
  PermissionSet set({{"files|exists", "main", true}}, {"files|exists"});
  EXPECT_FALSE(set.admits("files|exists", "main", true));
}

// Every grant is checked for "main" and local only. Then each command the program offers must be
// admitted, and near neighbours with no such service must not be.
TEST(AccessCheck, GrantsEveryServiceAndStoreCommandToMainOnly) {
  PermissionSet set = grantedPermissions();
  for (const CommandGrant& grant : set.granted()) {
    EXPECT_EQ(grant.windowLabel, "main") << grant.command;
    EXPECT_TRUE(grant.localOnly) << grant.command;
  }
  for (const char* command :
       {"paths|app_local_data_dir", "paths|home_dir", "paths|join", "paths|basename", "files|list",
        "files|read_bytes", "files|read_text", "files|write_bytes", "files|write_text", "files|exists",
        "files|remove", "dialogs|open", "dialogs|save", "dialogs|message", "dialogs|ask", "log|info",
        "store|snapshot", "store|sampleColumns", "store|setSampleVolume"})
    EXPECT_TRUE(set.admits(command, "main", true)) << command;
  for (const char* command : {"paths|resolve", "paths|normalize", "paths|dirname", "paths|extname",
                              "paths|is_absolute", "files|create", "files|rename", "files|copy", "files|stat",
                              "files|truncate", "files|read_lines", "os|locale", "os|hostname"})
    EXPECT_FALSE(set.admits(command, "main", true)) << command;
}

struct OriginCase {
  std::string name;
  EndpointSender sender;
  bool local;
};

// Fields are own view, origin, referer, then the page the view shows. Local needs our view, an
// origin and referer that are absent or our own, and our page shown. The look-alike host case
// shows the host must match exactly, not by prefix.
TEST(AccessCheck, ALocalRequestComesFromOurViewShowingOurPage) {
  const OriginCase cases[] = {
      {"own page",
       {true, "vorp://localhost", "vorp://localhost/index.html", "vorp://localhost/index.html"},
       true},
      {"no origin or referer", {true, std::nullopt, std::nullopt, "vorp://localhost/"}, true},
      {"another view", {false, "vorp://localhost", std::nullopt, "vorp://localhost/"}, false},
      {"data: page", {true, "null", "data:text/html,x", "data:text/html,x"}, false},
      {"foreign referer", {true, std::nullopt, "https://example.com/", "vorp://localhost/"}, false},
      {"foreign origin", {true, "https://example.com", std::nullopt, "vorp://localhost/"}, false},
      {"view shows another page", {true, "vorp://localhost", std::nullopt, "https://example.com/"}, false},
      {"look-alike host", {true, "vorp://localhost.evil", std::nullopt, "vorp://localhost.evil/"}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(endpointRequestIsLocal(c.sender), c.local) << c.name;
}

TEST(InvokeKey, IsTwentyPrintableCharactersDrawnAnew) {
  std::array<std::uint8_t, 16> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B,
                                     0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  // Sixteen bytes give twenty characters, five for every four bytes, which is the key length
  // checked next.
  EXPECT_EQ(z85Text(bytes), "HelloWorldHelloWorld");
  // Two draws must differ. No character may be a double quote or a backslash, so the key can sit
  // inside the script's quoted string without escaping.
  std::string first = drawInvokeKey();
  std::string second = drawInvokeKey();
  EXPECT_EQ(first.size(), 20u);
  EXPECT_NE(first, second);
  for (char c : first) {
    EXPECT_TRUE(std::isprint(static_cast<unsigned char>(c)));
    EXPECT_NE(c, '"');
    EXPECT_NE(c, '\\');
  }
}

}  // namespace
}  // namespace vorp
