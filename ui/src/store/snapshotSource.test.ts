import { describe, expect, it } from "vitest";
import type { Update } from "./applyUpdate";
import { createSelectionCache, shallowEqual } from "./selectionCache";
import { startingSnapshot, type Snapshot } from "./snapshot";
import { createSnapshotHolder, type Scheduler } from "./snapshotSource";

const at = (revision: number, change: Partial<Snapshot> = {}): Snapshot =>
  structuredClone({ ...startingSnapshot, revision, ...change });
const update = (base: number, change: Record<string, unknown> = {}): Update => ({ revision: base + 1, base, ...change });

describe("snapshot holder", () => {
  it.each([
    { title: "a newer snapshot is taken", revisions: [1, 2], shown: 2, notified: 2 },
    { title: "an older snapshot is dropped", revisions: [5, 3], shown: 5, notified: 1 },
    { title: "the same revision again is dropped", revisions: [4, 4], shown: 4, notified: 1 },
  ])("$title", ({ revisions, shown, notified }) => {
    const holder = createSnapshotHolder();
    let count = 0;
    holder.subscribe(() => count++);
    for (const revision of revisions) holder.acceptSnapshot(at(revision));
    expect(holder.getSnapshot().revision).toBe(shown);
    expect(count).toBe(notified);
  });

  it("keeps the objects of unchanged parts, and replaces the changed ones", () => {
    const holder = createSnapshotHolder();
    const entry = { filename: "A.vorpaudio", cardID: 1, cardName: "A", numWaveforms: 1, canDelete: true, isCard: true };
    holder.acceptSnapshot(at(1, { library: [entry], waveformsPath: "/lib" }));
    const first = holder.getSnapshot();
    holder.acceptSnapshot(at(2, { library: [entry], waveformsPath: "/other" }));
    const second = holder.getSnapshot();
    expect(second.library).toBe(first.library);
    expect(second.waveformsPath).toBe("/other");
    holder.acceptUpdate(update(2, { library: [entry, { ...entry, filename: "B.vorpaudio" }] }));
    const third = holder.getSnapshot();
    expect(third.library).not.toBe(second.library);
    expect(third.library[0]).toBe(second.library[0]);
    expect(third.waveformsPath).toBe("/other");
  });

  it.each([
    { title: "an update on the state held applies", updates: [update(3)], revision: 4, needs: false },
    { title: "one already held is dropped", updates: [update(2)], revision: 3, needs: false },
    { title: "updates in a row apply in turn", updates: [update(3), update(4), update(5)], revision: 6, needs: false },
    { title: "one that builds on a later state waits", updates: [update(5)], revision: 3, needs: true },
    {
      title: "one that does not fit leaves the state stale",
      updates: [update(3, { cards: { length: 2 } })],
      revision: 3,
      needs: true,
    },
  ])("$title", ({ updates, revision, needs }) => {
    const holder = createSnapshotHolder();
    holder.acceptSnapshot(at(3));
    for (const one of updates) holder.acceptUpdate(one);
    expect(holder.getSnapshot().revision).toBe(revision);
    expect(holder.needsSnapshot()).toBe(needs);
  });

  it("keeps updates that came before the snapshot asked for, and applies those after it", () => {
    const holder = createSnapshotHolder();
    holder.acceptUpdate(update(6, { waveformsPath: "/old" }));
    holder.acceptUpdate(update(7, { waveformsPath: "/new" }));
    expect(holder.getSnapshot()).toBe(startingSnapshot);
    expect(holder.needsSnapshot()).toBe(true);
    holder.acceptSnapshot(at(7, { waveformsPath: "/old" }));
    expect(holder.getSnapshot().revision).toBe(8);
    expect(holder.getSnapshot().waveformsPath).toBe("/new");
    expect(holder.needsSnapshot()).toBe(false);
  });

  it("tells its subscribers once per scheduled run, however many updates came", () => {
    const jobs: Array<() => void> = [];
    const later: Scheduler = (job) => jobs.push(job);
    const holder = createSnapshotHolder(later, at(1));
    let count = 0;
    holder.subscribe(() => count++);
    for (let base = 1; base < 20; base++) holder.acceptUpdate(update(base));
    holder.acceptUpdate(update(1));
    expect(holder.getSnapshot().revision).toBe(20);
    expect(count).toBe(0);
    new Set(jobs).forEach((job) => job());
    expect(count).toBe(1);
  });

  it("stops notifying after unsubscribing", () => {
    const holder = createSnapshotHolder();
    let count = 0;
    const unsubscribe = holder.subscribe(() => count++);
    unsubscribe();
    holder.acceptSnapshot(at(1));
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
