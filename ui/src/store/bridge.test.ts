import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { bridgeRetryMs, createBridgeCaller, type ShellBridge } from "./bridge";

describe("createBridgeCaller", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function recordingBridge() {
    const calls: string[] = [];
    const bridge: ShellBridge = {
      invoke: (command) => {
        calls.push(command);
        return Promise.resolve(`answer to ${command}`);
      },
    };
    return { calls, bridge };
  }

  it("calls at once when the bridge is there", async () => {
    const { calls, bridge } = recordingBridge();
    const invoke = createBridgeCaller(() => bridge);
    await expect(invoke("a", {})).resolves.toBe("answer to a");
    expect(calls).toEqual(["a"]);
  });

  it("holds calls until the bridge appears, then sends them in order", async () => {
    const { calls, bridge } = recordingBridge();
    let present: ShellBridge | undefined;
    const invoke = createBridgeCaller(() => present);
    const first = invoke("first", {});
    const second = invoke("second", {});
    await vi.advanceTimersByTimeAsync(bridgeRetryMs * 3);
    expect(calls).toEqual([]);

    present = bridge;
    // A call made while others are held goes behind them.
    const third = invoke("third", {});
    await vi.advanceTimersByTimeAsync(bridgeRetryMs);
    expect(calls).toEqual(["first", "second", "third"]);
    await expect(Promise.all([first, second, third])).resolves.toEqual([
      "answer to first",
      "answer to second",
      "answer to third",
    ]);
  });

  it("passes a refusal of a held call back to its caller", async () => {
    let present: ShellBridge | undefined;
    const invoke = createBridgeCaller(() => present);
    const call = invoke("x", {});
    present = { invoke: () => Promise.reject(new Error("not granted")) };
    const outcome = expect(call).rejects.toThrow("not granted");
    await vi.advanceTimersByTimeAsync(bridgeRetryMs);
    await outcome;
  });
});
