// A scheduler that runs its job once before the next frame is drawn, however often it is asked until then:
// a burst of updates from the host renders once per frame, not once per update. A timer stands in for frames
// the engine does not draw (a window it does not show), so the job always runs.

import type { Scheduler } from "./snapshotSource";

const fallbackMs = 100;

export function createFrameScheduler(): Scheduler {
  let pending: (() => void) | undefined;
  let frame = 0;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const run = () => {
    const job = pending;
    pending = undefined;
    cancelAnimationFrame(frame);
    clearTimeout(timer);
    job?.();
  };
  return (job) => {
    if (pending) {
      pending = job;
      return;
    }
    pending = job;
    frame = requestAnimationFrame(run);
    timer = setTimeout(run, fallbackMs);
  };
}
