// The page side of the bridge. Each call is one POST to the command endpoint; when the endpoint cannot be
// reached at all, the bridge uses the message channel for the rest of the run. Calls made while neither is
// ready are held and tried again every 50 ms.
#include "host/bridge/bridge_script.h"

#include "base/json_writer.h"
#include "host/config/app_origin.h"

namespace vorp {
namespace {

constexpr std::string_view kTemplate = R"JS((function () {
  "use strict";
  const key = @KEY@;
  const endpoint = @ENDPOINT@;
  const channelName = @CHANNEL@;
  const facts = Object.freeze(@FACTS@);
  let useChannel = false;
  const held = [];
  let retrying = false;

  function randomId() {
    return crypto.getRandomValues(new Uint32Array(1))[0];
  }
  function channel() {
    const handlers = window.webkit && window.webkit.messageHandlers;
    return handlers ? handlers[channelName] : undefined;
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

  async function viaChannel(call) {
    const payload = isBytes(call.payload) ? Array.from(asBytes(call.payload)) : call.payload;
    const message = JSON.stringify({cmd: call.command, key: key, callback: call.callback, error: call.error,
                                    payload: payload === undefined ? {} : payload,
                                    headers: call.options.headers || {}});
    const answer = JSON.parse(await channel().postMessage(message));
    return {ok: answer.ok, body: answer.kind === "bytes" ? new Uint8Array(answer.body) : answer.body};
  }

  async function send(call) {
    if (!useChannel) {
      try {
        settle(call, await viaEndpoint(call));
        return;
      } catch (error) {
        // Only a transport that cannot be reached at all moves the bridge to the channel.
        if (!(error instanceof TypeError) || !channel()) { call.reject(String(error)); return; }
        useChannel = true;
      }
    }
    try {
      settle(call, await viaChannel(call));
    } catch (error) {
      call.reject(String(error));
    }
  }

  function ready() {
    return typeof fetch === "function" || channel() !== undefined;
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

void replace(std::string& text, std::string_view marker, std::string_view value) {
  std::size_t at = text.find(marker);
  if (at != std::string::npos) text.replace(at, marker.size(), value);
}

std::string literal(std::string_view text) {
  std::string out;
  appendJsonString(out, text);
  return out;
}

}  // namespace

std::string bridgeScript(std::string_view invokeKey, std::string_view osFactsJson) {
  std::string script(kTemplate);
  // The key goes in last, so no text filled in after it can be mistaken for a marker.
  replace(script, "@ENDPOINT@", literal(std::string(appOrigin) + std::string(kCommandEndpointPath)));
  replace(script, "@CHANNEL@", literal(kMessageChannelName));
  replace(script, "@FACTS@", osFactsJson);
  replace(script, "@KEY@", literal(invokeKey));
  return script;
}

}  // namespace vorp
