// Feeds a snapshot holder from the host: the snapshots it pushes as "vorp:store" events (JSON text) and
// the one the page asks for once at start.

import type { Invoke } from "./bridge";
import type { Snapshot } from "./snapshot";
import type { SnapshotHolder } from "./snapshotSource";

export const storeEventName = "vorp:store";

export function connectStore(
  holder: SnapshotHolder,
  events: EventTarget,
  invoke: Invoke,
  report: (message: string) => void,
): void {
  events.addEventListener(storeEventName, (event) => {
    const detail: unknown = (event as CustomEvent<unknown>).detail;
    try {
      holder.accept(readSnapshot(detail));
    } catch (error) {
      report(`could not read a store snapshot: ${String(error)}`);
    }
  });
  invoke("store|snapshot", {}).then(
    (snapshot) => {
      try {
        if (snapshot) holder.accept(readSnapshot(snapshot));
      } catch (error) {
        report(`could not read the store snapshot: ${String(error)}`);
      }
    },
    (error: unknown) => report(`could not get the store snapshot: ${String(error)}`),
  );
}

// Snapshots travel as JSON text; a bridge that has parsed it already hands over the object.
function readSnapshot(value: unknown): Snapshot {
  return (typeof value === "string" ? JSON.parse(value) : value) as Snapshot;
}
