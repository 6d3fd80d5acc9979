import { describe, expect, it } from "vitest";
import { createSnapshotHolder } from "../store/snapshotSource";
import { connectStore } from "../store/storeConnection";
import { createStoreActions } from "../store/storeActions";
import { createMockHost } from "./mockBridge";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("the page's store connection against the stand-in host", () => {
  it("takes the first snapshot, then each pushed one, and ignores unreadable text", async () => {
    const events = new EventTarget();
    const host = createMockHost(events, "library");
    const holder = createSnapshotHolder();
    const reports: string[] = [];
    connectStore(holder, events, host.bridge.invoke, (m) => reports.push(m));
    await settle();
    expect(holder.getSnapshot().library).toHaveLength(6);

    const actions = createStoreActions(host.bridge.invoke, (m) => reports.push(m));
    actions.createNewCard();
    actions.createNewCard();
    expect(holder.getSnapshot().cards).toHaveLength(2);
    expect(holder.getSnapshot().selectedCardIndex).toBe(1);

    events.dispatchEvent(new CustomEvent("vorp:store", { detail: "{not json" }));
    expect(reports).toHaveLength(1);
    expect(holder.getSnapshot().cards).toHaveLength(2);
  });
});
