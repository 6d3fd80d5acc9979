// The GTK 3 and WebKitGTK 4.1 backend: one window holding one web view, the page's origin as a custom URI
// scheme, the bridge script at document start, the command endpoint, and every navigation outside the page's
// origin refused.
#include <webkit2/webkit2.h>

#include <cstring>
#include <iostream>
#include <memory>

#include "host/bridge/bridge_script.h"
#include "host/config/app_icon.h"
#include "host/config/app_origin.h"
#include "host/window/desktop_platform.h"
#include "host/window/gtk/gtk_dialogs.h"

namespace vorp {
namespace {

// Exit code that run returns once the box about a dead web process has been answered; otherwise
// run returns 0.
constexpr int kWebViewFailed = 101;

// The request's body, up to the first chunk that takes it past `limit` bytes.
std::vector<std::uint8_t> readBody(WebKitURISchemeRequest* request, std::size_t limit) {
  // The loop checks the size only before each read, so the result can overrun `limit` by up to one
  // chunk: with a limit of 20000, the first 16384 bytes pass the check, a second chunk makes
  // 32768, and reading stops there.
  std::vector<std::uint8_t> bytes;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  // A request without a body yields an empty vector.
  if (!stream) return bytes;
  std::uint8_t chunk[16384];
  while (bytes.size() <= limit) {
    gssize got = g_input_stream_read(stream, chunk, sizeof chunk, nullptr, nullptr);
    // Zero is the end of the stream and a negative count is a read error; both end the body with
    // what was read so far.
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  g_object_unref(stream);
  return bytes;
}

// Ends a dropped call's request without any answer: no status, no headers, no body. WebKit holds every
// request it has not seen finished, body and all, for as long as the page lives.
void finishUnanswered(WebKitURISchemeRequest* request) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "");
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// Collects the request headers under lower-cased names, so "Origin" is found as "origin"; when a
// name repeats, the last value read replaces the earlier ones.
std::map<std::string, std::string> headersOf(SoupMessageHeaders* headers) {
  std::map<std::string, std::string> out;
  if (!headers) return out;
  soup_message_headers_foreach(
      headers,
      [](const char* name, const char* value, gpointer data) {
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        (*static_cast<std::map<std::string, std::string>*>(data))[lower] = value;
      },
      &out);
  return out;
}

std::optional<std::string> headerOf(const std::map<std::string, std::string>& headers, const char* name) {
  auto found = headers.find(name);
  if (found == headers.end()) return std::nullopt;
  return found->second;
}

void finish(WebKitURISchemeRequest* request, int status, std::string_view contentType,
            const std::vector<std::pair<std::string, std::string>>& headers,
            const std::vector<std::uint8_t>& body) {
  // The body bytes are copied into GBytes, so the response does not depend on `body` outliving
  // this call.
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  SoupMessageHeaders* soupHeaders = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : headers)
    soup_message_headers_append(soupHeaders, name.c_str(), value.c_str());
  // Replaces every header, so it comes before the content type.
  webkit_uri_scheme_response_set_http_headers(response, soupHeaders);
  std::string type(contentType);
  webkit_uri_scheme_response_set_content_type(response, type.c_str());
  // The reason phrase is "OK" for status 200; every other status gets "Internal Server Error".
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status),
                                        status == 200 ? "OK" : "Internal Server Error");
  webkit_uri_scheme_request_finish_with_response(request, response);
  // Only this function's own references are dropped here, once the request has been finished with
  // the response.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

// Owns the one window and its web view, and turns WebKit's callbacks into calls on WindowEvents;
// openWindow must come before run, and the window's destroy signal ends run.
class GtkPlatform final : public DesktopPlatform {
 public:
  explicit GtkPlatform(Executor& executor) : services_(executor) {}
  ~GtkPlatform() override;

  HostServices& services() override { return services_; }
  void openWindow(const AppContext& context, const WebViewConfig& view, WindowEvents& events) override;
  void runScript(const std::string& script) override;
  void closeWindow() override;
  int run() override;

 private:
  WebKitWebContext* createContext(const WebViewConfig& config);
  void createView(const WebViewConfig& config);
  void answerSchemeRequest(WebKitURISchemeRequest* request);
  void answerEndpoint(WebKitURISchemeRequest* request);
  gboolean decidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
  void webProcessFailed(WebKitWebProcessTerminationReason reason);

  // Gets the window as the parent of its dialogs once openWindow has made it.
  GtkDesktopServices services_;
  // Not owned; set in openWindow and used by every scheme request and by the window's
  // delete-event.
  WindowEvents* events_ = nullptr;
  const AppContext* context_ = nullptr;
  // Copied from the context so that the automation handler can name the application.
  std::string productName_;
  WebKitWebContext* webContext_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  int exitCode_ = 0;
  bool failed_ = false;  // the web process has died: the box saying so is up
};

// The window goes first because it holds the view; its destroy handler clears window_ and view_.
// The content manager and context references made in createView and createContext are dropped
// after it.
GtkPlatform::~GtkPlatform() {
  if (window_) gtk_widget_destroy(window_);
  if (content_) g_object_unref(content_);
  if (webContext_) g_object_unref(webContext_);
}

WebKitWebContext* GtkPlatform::createContext(const WebViewConfig& config) {
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", config.profileFolder.c_str(),
                                      "base-cache-directory", config.cacheFolder.c_str(), nullptr);
  // The web view's traffic uses no proxy.
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_NO_PROXY, nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);

  // Every request on the page's scheme comes to answerSchemeRequest on this object. The scheme is
  // also registered as secure and CORS-enabled, so pages served from it count as secure.
  webkit_web_context_register_uri_scheme(
      context, std::string(kAppScheme).c_str(),
      [](WebKitURISchemeRequest* request, gpointer self) {
        static_cast<GtkPlatform*>(self)->answerSchemeRequest(request);
      },
      this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, std::string(kAppScheme).c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, std::string(kAppScheme).c_str());

  // Remote automation is allowed only when the configuration asks for it.
  if (config.automation) {
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                       auto* platform = static_cast<GtkPlatform*>(self);
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, platform->productName_.c_str());
                       webkit_application_info_set_version(info, 0, 9, 0);
                       webkit_automation_session_set_application_info(session, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(session, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer self) {
                                          // An automation session is handed the existing view
                                          // instead of a new one.
                                          return static_cast<GtkPlatform*>(self)->view_;
                                        }),
                                        self);
                     }),
                     this);
  }
  return context;
}

void GtkPlatform::createView(const WebViewConfig& config) {
  content_ = webkit_user_content_manager_new();
  // The bridge script runs only in the top frame, at document start, and only on URLs under the
  // page's origin.
  const std::string allowed = std::string(appOrigin) + "/*";
  const char* allowList[] = {allowed.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(config.bridgeScript.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowList, nullptr);
  webkit_user_content_manager_add_script(content_, script);
  webkit_user_script_unref(script);

  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", webContext_,
                                       "user-content-manager", content_, "is-controlled-by-automation",
                                       config.automation ? TRUE : FALSE, nullptr));
  // JavaScript is on; file URLs get no extra access, and developer tools are off.
  WebKitSettings* settings = webkit_web_view_get_settings(view_);
  webkit_settings_set_enable_javascript(settings, TRUE);
  webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
  webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
  webkit_settings_set_enable_developer_extras(settings, FALSE);

  g_signal_connect(view_, "decide-policy",
                   G_CALLBACK(+[](WebKitWebView*, WebKitPolicyDecision* decision,
                                  WebKitPolicyDecisionType type, gpointer self) {
                     return static_cast<GtkPlatform*>(self)->decidePolicy(decision, type);
                   }),
                   this);
  // A second window is never made: the page gets no view for window.open.
  g_signal_connect(
      view_, "create",
      G_CALLBACK(+[](WebKitWebView*, WebKitNavigationAction*, gpointer) -> GtkWidget* { return nullptr; }),
      nullptr);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(+[](WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
                     static_cast<GtkPlatform*>(self)->webProcessFailed(reason);
                   }),
                   this);
  // The automation session closes the view when it ends; the window goes with it.
  g_signal_connect(view_, "close", G_CALLBACK(+[](WebKitWebView*, gpointer self) {
                     static_cast<GtkPlatform*>(self)->closeWindow();
                   }),
                   this);
}

// events_ and context_ are set before the context and view are made, since scheme requests made by
// the view read them.
void GtkPlatform::openWindow(const AppContext& context, const WebViewConfig& config, WindowEvents& events) {
  events_ = &events;
  context_ = &context;
  productName_ = context.identity.productName;
  webContext_ = createContext(config);
  createView(config);

  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), context.window.title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window_), context.window.width, context.window.height);
  // The view asks for the window's size as its minimum, so the window cannot shrink below it.
  gtk_widget_set_size_request(GTK_WIDGET(view_), context.window.width, context.window.height);
  gtk_window_set_resizable(GTK_WINDOW(window_), context.window.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window_), TRUE);

  std::vector<std::uint8_t> icon = paintAppIcon(32);
  GBytes* iconBytes = g_bytes_new(icon.data(), icon.size());
  // Expects 32 by 32 RGBA pixels from paintAppIcon: 128 bytes per row and 4096 bytes in all.
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(iconBytes, GDK_COLORSPACE_RGB, TRUE, 8, 32, 32, 32 * 4);
  gtk_window_set_icon(GTK_WINDOW(window_), pixbuf);
  g_object_unref(pixbuf);
  g_bytes_unref(iconBytes);

  // A file dropped on the window is nothing to the page: the view takes no drops at all.
  gtk_drag_dest_unset(GTK_WIDGET(view_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  // Returning TRUE stops GTK from destroying the window; closeRequested decides, and closeWindow
  // ends it.
  g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                     static_cast<GtkPlatform*>(self)->events_->closeRequested();
                     return TRUE;
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     auto* platform = static_cast<GtkPlatform*>(self);
                     // Cleared so that the destructor, runScript and closeWindow do nothing with
                     // widgets already destroyed; quitting the main loop makes run return.
                     platform->window_ = nullptr;
                     platform->view_ = nullptr;
                     gtk_main_quit();
                   }),
                   this);
  services_.setParent(GTK_WINDOW(window_));

  // The page starts loading before the window is shown; navigation to it still passes
  // decidePolicy.
  webkit_web_view_load_uri(view_, context.window.startUrl.c_str());
  gtk_widget_show_all(window_);
  gtk_window_present(GTK_WINDOW(window_));
}

gboolean GtkPlatform::decidePolicy(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
  // FALSE leaves response decisions to WebKit's default handling.
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // A navigation with no URI, or one outside the page's own URLs, is ignored.
  if (uri && isOwnPageUrl(uri)) return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void GtkPlatform::answerSchemeRequest(WebKitURISchemeRequest* request) {
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // Only a POST to the endpoint path is a command call; a GET on that path is answered as a page
  // like any other URL.
  if (method && std::strcmp(method, "POST") == 0 && path && kCommandEndpointPath == path) {
    answerEndpoint(request);
    return;
  }
  PageResponse response = events_->answerPage(webkit_uri_scheme_request_get_uri(request));
  finish(request, response.status, response.contentType, response.headers, response.body);
}

void GtkPlatform::answerEndpoint(WebKitURISchemeRequest* request) {
  EndpointMessage message;
  message.headers = headersOf(webkit_uri_scheme_request_get_http_headers(request));
  // The body is read only if and when the call asks for it, up to the limit the call gives.
  message.readBody = [request](std::size_t limit) { return readBody(request, limit); };
  EndpointSender origin;
  // A request from any view other than this window's own counts as foreign and is sent with an
  // empty label.
  origin.fromOwnView = view_ && webkit_uri_scheme_request_get_web_view(request) == view_;
  origin.originHeader = headerOf(message.headers, "origin");
  origin.referer = headerOf(message.headers, "referer");
  const char* viewUri = view_ ? webkit_web_view_get_uri(view_) : nullptr;
  origin.viewUri = viewUri ? viewUri : "";
  CallSender sender{origin.fromOwnView ? context_->window.label : std::string(),
                    endpointRequestIsLocal(origin)};

  // Holds the request until the reply is sent or the call is dropped; each path below drops this
  // reference exactly once.
  g_object_ref(request);
  auto answer = [request](InvokeReply reply) {
    std::vector<std::pair<std::string, std::string>> replyHeaders = {
        {"Content-Type", std::string(replyContentType(reply))},
        {std::string("Vorp-Outcome"), reply.ok ? "ok" : "failure"}};
    // The status is always 200; success or failure travels in the Vorp-Outcome header.
    finish(request, 200, replyContentType(reply), replyHeaders, reply.body);
    g_object_unref(request);
  };
  // A false result means no answer will come, so the request is finished with an error to free
  // what WebKit holds for it.
  if (!events_->invoke(message, sender, answer)) {
    finishUnanswered(request);
    g_object_unref(request);
  }
}

void GtkPlatform::runScript(const std::string& script) {
  // After the window has been destroyed there is no view, and the script is dropped.
  if (!view_) return;
  // Fire and forget: no callback, so the script's result and any error are not seen.
  webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

void GtkPlatform::closeWindow() {
  // The destroy handler clears the pointers and quits the main loop, so a second call does
  // nothing.
  if (window_) gtk_widget_destroy(window_);
}

void GtkPlatform::webProcessFailed(WebKitWebProcessTerminationReason reason) {
  // Only the first termination shows a box; later ones are ignored.
  if (failed_) return;
  failed_ = true;
  const char* why =
      reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "it ran out of memory" : "it stopped";
  std::cerr << "The web view failed: " << why << "\n";
  // Shown without a nested loop, and the view is left alone while WebKit is still inside this signal: the
  // window goes once the box is answered, from the loop itself.
  GtkWidget* dialog =
      gtk_message_dialog_new(window_ ? GTK_WINDOW(window_) : nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                             GTK_BUTTONS_OK, "The page of the editor could not be shown: %s.", why);
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  g_signal_connect(dialog, "response", G_CALLBACK(+[](GtkDialog* dialog, gint, gpointer self) {
                     gtk_widget_destroy(GTK_WIDGET(dialog));
                     auto* platform = static_cast<GtkPlatform*>(self);
                     // Set before closing, so run returns this code once the main loop has quit.
                     platform->exitCode_ = kWebViewFailed;
                     platform->closeWindow();
                   }),
                   this);
  gtk_widget_show(dialog);
}

int GtkPlatform::run() {
  // Blocks until the window's destroy handler quits the loop.
  gtk_main();
  return exitCode_;
}

}  // namespace

std::unique_ptr<DesktopPlatform> createDesktopPlatform(Executor& executor) {
  // GTK is initialised without command-line arguments; a display that cannot be opened is an
  // exception, not an exit.
  if (!gtk_init_check(nullptr, nullptr)) throw std::runtime_error("cannot open the display");
  return std::make_unique<GtkPlatform>(executor);
}

}  // namespace vorp
