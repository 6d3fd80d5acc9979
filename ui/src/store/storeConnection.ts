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
    const text: unknown = (event as CustomEvent<unknown>).detail;
    try {
      holder.accept(JSON.parse(String(text)) as Snapshot);
    } catch (error) {
      report(`could not read a store snapshot: ${String(error)}`);
    }
  });
  invoke("store|snapshot", {}).then(
    (snapshot) => {
      // The bridge may hand the answer over as parsed JSON or as its text.
      if (typeof snapshot === "string") holder.accept(JSON.parse(snapshot) as Snapshot);
      else if (snapshot) holder.accept(snapshot as Snapshot);
    },
    (error: unknown) => report(`could not get the store snapshot: ${String(error)}`),
  );
}
