import { describe, expect, it } from "vitest";
import { createSelectionCache, shallowEqual } from "./selectionCache";
import { startingSnapshot, type Snapshot } from "./snapshot";
import { createSnapshotHolder } from "./snapshotSource";

const at = (revision: number, change: Partial<Snapshot> = {}): Snapshot =>
  structuredClone({ ...startingSnapshot, revision, ...change });

describe("snapshot holder", () => {
  it.each([
    { title: "a newer snapshot is taken", revisions: [1, 2], shown: 2, notified: 2 },
    { title: "an older snapshot is dropped", revisions: [5, 3], shown: 5, notified: 1 },
    { title: "the same revision again is dropped", revisions: [4, 4], shown: 4, notified: 1 },
  ])("$title", ({ revisions, shown, notified }) => {
    const holder = createSnapshotHolder();
    let count = 0;
    holder.subscribe(() => count++);
    for (const revision of revisions) holder.accept(at(revision));
    expect(holder.getSnapshot().revision).toBe(shown);
    expect(count).toBe(notified);
  });

  it("keeps the objects of unchanged parts, and replaces the changed ones", () => {
    const holder = createSnapshotHolder();
    const entry = { filename: "A.vorpaudio", cardID: 1, cardName: "A", numWaveforms: 1, canDelete: true, isCard: true };
    holder.accept(at(1, { library: [entry], waveformsPath: "/lib" }));
    const first = holder.getSnapshot();
    holder.accept(at(2, { library: [entry], waveformsPath: "/other" }));
    const second = holder.getSnapshot();
    expect(second.library).toBe(first.library);
    expect(second.waveformsPath).toBe("/other");
    holder.accept(at(3, { library: [entry, { ...entry, filename: "B.vorpaudio" }], waveformsPath: "/other" }));
    const third = holder.getSnapshot();
    expect(third.library).not.toBe(second.library);
    expect(third.library[0]).toBe(second.library[0]);
  });

  it("stops notifying after unsubscribing", () => {
    const holder = createSnapshotHolder();
    let count = 0;
    const unsubscribe = holder.subscribe(() => count++);
    unsubscribe();
    holder.accept(at(1));
    expect(count).toBe(0);
  });
});

describe("selection cache", () => {
  it("hands out the previous value while a new one equals it", () => {
    const cache = createSelectionCache<{ a: boolean }>();
    const select = (s: Snapshot) => ({ a: s.couldNotLoadSettings });
    const first = cache(at(1), select, shallowEqual);
    expect(cache(at(2), select, shallowEqual)).toBe(first);
    expect(cache(at(3, { couldNotLoadSettings: true }), select, shallowEqual)).toEqual({ a: true });
  });
});
