// Feeds a snapshot holder from the host: the whole snapshot it asks for at start, and again whenever the
// holder cannot go on from the updates alone; and the updates the host pushes as "vorp:store" events (JSON
// text).

import type { Update } from "./applyUpdate";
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
  let asking = false;

  function askForSnapshot(): void {
    asking = true;
    invoke("store|snapshot", {}).then(
      (snapshot) => {
        asking = false;
        try {
          if (snapshot) holder.acceptSnapshot(readJson(snapshot) as Snapshot);
        } catch (error) {
          report(`could not read the store snapshot: ${String(error)}`);
          return;
        }
        // An update was lost between the two: the next snapshot brings it.
        if (holder.needsSnapshot()) askForSnapshot();
      },
      (error: unknown) => {
        asking = false;
        report(`could not get the store snapshot: ${String(error)}`);
      },
    );
  }

  events.addEventListener(storeEventName, (event) => {
    const detail: unknown = (event as CustomEvent<unknown>).detail;
    try {
      holder.acceptUpdate(readJson(detail) as Update);
    } catch (error) {
      report(`could not read a store update: ${String(error)}`);
      return;
    }
    if (holder.needsSnapshot() && !asking) askForSnapshot();
  });
  askForSnapshot();
}

// Snapshots and updates travel as JSON text; a bridge that has parsed it already hands over the object.
function readJson(value: unknown): unknown {
  const read: unknown = typeof value === "string" ? JSON.parse(value) : value;
  if (typeof read !== "object" || read === null || typeof (read as Update).revision !== "number")
    throw new Error("not a state of the store");
  return read;
}
