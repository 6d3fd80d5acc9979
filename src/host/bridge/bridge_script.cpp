// The page side of the bridge. Each call is one POST to the command endpoint, which is the page's own origin
// and serves every call; a call that cannot reach it fails with the transport's error. Calls made before
// the endpoint can be reached are held and tried again every 50 ms.
#include "host/bridge/bridge_script.h"

#include "base/json_writer.h"
#include "host/config/app_origin.h"

namespace vorp {
namespace {

// Each invoke call becomes a promise with two random 32-bit ids sent in headers. A byte payload,
// an ArrayBuffer or any view, goes as octet-stream, and anything else goes as JSON, with undefined
// sent as {}. The page's own option headers are copied first and the bridge's are set after them.
// The reply's outcome header decides resolve or reject, and its content type decides how the body
// is decoded; a transport error rejects with its text. While calls are held, new ones join the
// queue so they keep their order, and the retrying flag keeps only one timer pending.
constexpr std::string_view kTemplate = R"JS((function () {
  "use strict";
  const key = @KEY@;
  const endpoint = @ENDPOINT@;
  const facts = Object.freeze(@FACTS@);
  const held = [];
  let retrying = false;

  function randomId() {
    return crypto.getRandomValues(new Uint32Array(1))[0];
  }
  function isBytes(payload) {
    return payload instanceof ArrayBuffer || ArrayBuffer.isView(payload);
  }
  function asBytes(payload) {
    return payload instanceof ArrayBuffer ? new Uint8Array(payload)
        : new Uint8Array(payload.buffer, payload.byteOffset, payload.byteLength);
  }
  function settle(call, outcome) {
    if (outcome.ok) call.resolve(outcome.body);
    else call.reject(outcome.body);
  }

  async function viaEndpoint(call) {
    const headers = Object.assign({}, call.options.headers || {});
    headers["Vorp-Command"] = encodeURIComponent(call.command);
    headers["Vorp-Invoke-Key"] = key;
    headers["Vorp-Callback"] = String(call.callback);
    headers["Vorp-Error"] = String(call.error);
    let body;
    if (isBytes(call.payload)) {
      headers["Content-Type"] = "application/octet-stream";
      body = asBytes(call.payload);
    } else {
      headers["Content-Type"] = "application/json";
      body = JSON.stringify(call.payload === undefined ? {} : call.payload);
    }
    const response = await fetch(endpoint, {method: "POST", headers: headers, body: body});
    const ok = response.headers.get("Vorp-Outcome") === "ok";
    const type = response.headers.get("Content-Type") || "";
    if (type.startsWith("application/json")) return {ok: ok, body: JSON.parse(await response.text())};
    if (type.startsWith("application/octet-stream")) return {ok: ok, body: new Uint8Array(await response.arrayBuffer())};
    return {ok: ok, body: await response.text()};
  }

  async function send(call) {
    try {
      settle(call, await viaEndpoint(call));
    } catch (error) {
      call.reject(String(error));
    }
  }

  function ready() {
    return typeof fetch === "function";
  }
  function retryHeld() {
    if (!ready()) { setTimeout(retryHeld, 50); return; }
    retrying = false;
    for (const call of held.splice(0)) send(call);
  }

  function invoke(command, payload, options) {
    return new Promise(function (resolve, reject) {
      const call = {command: String(command), payload: payload, options: options || {},
                    callback: randomId(), error: randomId(), resolve: resolve, reject: reject};
      if (ready() && held.length === 0) { send(call); return; }
      held.push(call);
      if (!retrying) { retrying = true; setTimeout(retryHeld, 50); }
    });
  }

  const bridge = Object.freeze({invoke: invoke});
  Object.defineProperty(window, "shellBridge", {value: bridge, writable: false, configurable: false, enumerable: true});
  Object.defineProperty(window, "osFacts", {value: facts, writable: false, configurable: false, enumerable: true});
})();
)JS";

// Replaces only the first occurrence; a marker that is not found leaves the text as it is.
void replace(std::string& text, std::string_view marker, std::string_view value) {
  std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

// Writes the text as a quoted, escaped JSON string, which the template then reads as a JavaScript
// string literal.
std::string literal(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

}  // namespace

// The endpoint is the app origin followed by the command endpoint path, so calls go to the page's
// own origin.
std::string bridgeScript(std::string_view invokeKey, std::string_view osFactsJson) {
  std::string script(kTemplate);
  // The key goes in last, so no text filled in after it can be mistaken for a marker.
  replace(script, "@ENDPOINT@", literal(std::string(appOrigin) + std::string(kCommandEndpointPath)));
  // The facts go in unquoted, as script text passed to Object.freeze, so osFactsJson must be a
  // JSON object and not text that needs quoting.
  replace(script, "@FACTS@", osFactsJson);
  replace(script, "@KEY@", literal(invokeKey));
  return script;
}

}  // namespace vorp
