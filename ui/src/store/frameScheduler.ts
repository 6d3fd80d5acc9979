// A scheduler that runs its job at most once per frame, however often it is asked: a burst of updates from
// the host renders once per frame, not once per update. The first ask after a frame has begun runs the job
// at once, so a lone update is on the page before the next frame starts and that frame paints it; the asks
// that follow wait for the next frame and run once, with the latest job. A timer stands in for frames the
// engine does not draw (a window it does not show), so a waiting job always runs.

import type { Scheduler } from "./snapshotSource";

export interface Frames {
  request(callback: () => void): number;
  cancel(handle: number): void;
}

const browserFrames: Frames = {
  request: (callback) => requestAnimationFrame(callback),
  cancel: (handle) => cancelAnimationFrame(handle),
};

const fallbackMs = 100;

export function createFrameScheduler(frames: Frames = browserFrames): Scheduler {
  let ranSinceFrame = false;
  let pending: (() => void) | undefined;
  let frame: number | undefined;
  let timer: ReturnType<typeof setTimeout> | undefined;

  const awaitFrame = () => {
    frame = frames.request(frameBegan);
    timer = setTimeout(frameBegan, fallbackMs);
  };
  function frameBegan(): void {
    if (frame !== undefined) frames.cancel(frame);
    clearTimeout(timer);
    frame = undefined;
    const job = pending;
    pending = undefined;
    ranSinceFrame = job !== undefined;
    if (!job) return;
    awaitFrame();
    job();
  }

  return (job) => {
    if (ranSinceFrame) {
      pending = job;
      return;
    }
    ranSinceFrame = true;
    awaitFrame();
    job();
  };
}
