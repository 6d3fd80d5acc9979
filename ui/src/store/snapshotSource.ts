// Holds the latest snapshot of the store and tells subscribers when a newer one arrives. Snapshots can
// reach the page out of order (the pulled first one against a pushed one), so an older one is dropped.

import { shareUnchanged } from "./shareUnchanged";
import { startingSnapshot, type Snapshot } from "./snapshot";

export interface SnapshotSource {
  getSnapshot(): Snapshot;
  subscribe(listener: () => void): () => void;
}

export interface SnapshotHolder extends SnapshotSource {
  /** Takes a snapshot; false when it is not newer than the one held. */
  accept(snapshot: Snapshot): boolean;
}

export function createSnapshotHolder(initial: Snapshot = startingSnapshot): SnapshotHolder {
  let current = initial;
  const listeners = new Set<() => void>();
  return {
    getSnapshot: () => current,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    accept(snapshot) {
      if (snapshot.revision <= current.revision) return false;
      current = shareUnchanged(current, snapshot);
      for (const listener of [...listeners]) listener();
      return true;
    },
  };
}
