import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { createFrameScheduler, type Frames } from "./frameScheduler";

// Frames that begin only when the test says so.
function testFrames(): Frames & { begin(): void } {
  let callbacks = new Map<number, () => void>();
  let next = 1;
  return {
    request(callback) {
      callbacks.set(next, callback);
      return next++;
    },
    cancel(handle) {
      callbacks.delete(handle);
    },
    begin() {
      const due = callbacks;
      callbacks = new Map();
      for (const callback of due.values()) callback();
    },
  };
}

describe("frame scheduler", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("runs a lone job at once, and again at once after a frame without jobs", () => {
    const frames = testFrames();
    const schedule = createFrameScheduler(frames);
    const runs: string[] = [];
    schedule(() => runs.push("first"));
    expect(runs).toEqual(["first"]);
    frames.begin();
    schedule(() => runs.push("second"));
    expect(runs).toEqual(["first", "second"]);
  });

  it("runs the jobs asked for within a frame once, the latest, when the next frame begins", () => {
    const frames = testFrames();
    const schedule = createFrameScheduler(frames);
    const runs: string[] = [];
    schedule(() => runs.push("a"));
    schedule(() => runs.push("b"));
    schedule(() => runs.push("c"));
    expect(runs).toEqual(["a"]);
    frames.begin();
    expect(runs).toEqual(["a", "c"]);
    // That frame ran a job: one asked for now waits for the frame after it.
    schedule(() => runs.push("d"));
    expect(runs).toEqual(["a", "c"]);
    frames.begin();
    expect(runs).toEqual(["a", "c", "d"]);
    frames.begin();
    expect(runs).toEqual(["a", "c", "d"]);
  });

  it("runs a waiting job from its timer when no frame is drawn, and only once", () => {
    const frames = testFrames();
    const schedule = createFrameScheduler(frames);
    const runs: string[] = [];
    schedule(() => runs.push("a"));
    schedule(() => runs.push("b"));
    vi.advanceTimersByTime(100);
    expect(runs).toEqual(["a", "b"]);
    frames.begin();
    vi.advanceTimersByTime(100);
    expect(runs).toEqual(["a", "b"]);
    schedule(() => runs.push("c"));
    expect(runs).toEqual(["a", "b", "c"]);
  });
});
