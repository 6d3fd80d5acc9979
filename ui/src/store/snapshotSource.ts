// Holds the latest state of the store and tells subscribers when it changed. It starts from a whole snapshot
// and applies each update that builds on the state it holds. The snapshot the page asks for and the updates
// the host pushes can arrive out of order: what the holder has already is dropped, and an update that builds
// on a later state waits for the snapshot that brings it. Subscribers are told at most once per `schedule`.

import { applyUpdate, type Update } from "./applyUpdate";
import { shareUnchanged } from "./shareUnchanged";
import { startingSnapshot, type Snapshot } from "./snapshot";

export interface SnapshotSource {
  getSnapshot(): Snapshot;
  subscribe(listener: () => void): () => void;
}

export interface SnapshotHolder extends SnapshotSource {
  /** Takes a whole snapshot; false when it is not newer than the state held. */
  acceptSnapshot(snapshot: Snapshot): boolean;
  acceptUpdate(update: Update): void;
  /** True while updates wait for a snapshot, or one could not be applied: the page should ask for one. */
  needsSnapshot(): boolean;
}

/** Runs `job` once soon; asked again before it ran, it still runs once. */
export type Scheduler = (job: () => void) => void;

const runAtOnce: Scheduler = (job) => job();

// Updates waiting beyond this mean the snapshot is not coming: they are dropped and another one is needed.
const maxWaiting = 1000;

export function createSnapshotHolder(schedule: Scheduler = runAtOnce, initial: Snapshot = startingSnapshot): SnapshotHolder {
  let current = initial;
  let waiting: Update[] = [];
  let stale = false;
  const listeners = new Set<() => void>();
  const notify = () => {
    for (const listener of [...listeners]) listener();
  };

  // Applies the waiting updates that build on the state held; one that does not fit it makes the state stale.
  function applyWaiting(): void {
    const later: Update[] = [];
    for (const update of waiting) {
      if (update.revision <= current.revision) continue;
      if (update.base !== current.revision) {
        later.push(update);
        continue;
      }
      const next = applyUpdate(current, update);
      if (!next) {
        stale = true;
        continue;
      }
      current = next;
    }
    waiting = later;
  }

  return {
    getSnapshot: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    acceptSnapshot(snapshot) {
      if (snapshot.revision <= current.revision) return false;
      current = shareUnchanged(current, snapshot);
      stale = false;
      applyWaiting();
      schedule(notify);
      return true;
    },
    acceptUpdate(update) {
      const before = current;
      waiting.push(update);
      if (waiting.length > maxWaiting) {
        waiting = [];
        stale = true;
      }
      applyWaiting();
      if (current !== before) schedule(notify);
    },
    needsSnapshot: () => stale || waiting.length > 0,
  };
}
