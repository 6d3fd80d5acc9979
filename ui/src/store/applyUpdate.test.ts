import { describe, expect, it } from "vitest";
import { applyUpdate, type Update } from "./applyUpdate";
import { startingSnapshot, type CardSummary, type SampleView, type Snapshot, type WaveformView } from "./snapshot";

const sample = (id: number, change: Partial<SampleView> = {}): SampleView => ({
  id,
  name: `S${id}`,
  lowKey: 0,
  rate: 44100,
  volume: 0,
  detune: 0,
  key: 60,
  highKey: 60,
  loopMode: 0,
  start: 0,
  end: 10,
  loopStart: 0,
  loopEnd: 10,
  frameCount: 10,
  startError: null,
  endError: null,
  loopStartError: null,
  loopEndError: null,
  hasError: false,
  sourceLabel: `S${id}`,
  ...change,
});
const waveform = (id: number, samples: SampleView[]): WaveformView => ({
  id,
  name: `W${id}`,
  hasError: false,
  errorMessage: "",
  samples,
});
const summary = (id: number, change: Partial<CardSummary> = {}): CardSummary => ({
  id,
  tabName: "Unsaved",
  ID: 1000,
  name: `C${id}`,
  isModified: false,
  hasErrors: false,
  isIDReserved: false,
  idError: null,
  ...change,
});

// Card 1 selected: waveform 10 with samples 11, 12, 13, and waveform 20 with sample 21.
const held: Snapshot = {
  ...startingSnapshot,
  revision: 4,
  cards: [summary(1), summary(2)],
  selectedCardIndex: 0,
  selectedCard: { id: 1, waveforms: [waveform(10, [sample(11), sample(12), sample(13)]), waveform(20, [sample(21)])] },
};
const update = (change: Record<string, unknown>): Update => ({ revision: 5, base: 4, ...change });
const samplesChange = (change: Record<string, unknown>, members: Partial<WaveformView> = {}) => {
  const waveformChange = { id: 10, name: "W10", hasError: false, errorMessage: "", ...members, samples: { length: 3, ...change } };
  return update({ selectedCard: { id: 1, waveforms: { length: 2, items: [[0, waveformChange]] } } });
};
const applied = (one: Update) => {
  const next = applyUpdate(structuredClone(held), one);
  if (!next) throw new Error("did not apply");
  return next;
};
const samplesOf = (snapshot: Snapshot, index = 0) => snapshot.selectedCard!.waveforms[index]!.samples;

describe("applyUpdate", () => {
  it("replaces the members it names and keeps the others", () => {
    const before = structuredClone(held);
    const next = applyUpdate(before, update({ selectedSampleIndex: 2, canSaveSelectedCard: true }))!;
    expect(next.revision).toBe(5);
    expect(next.selectedSampleIndex).toBe(2);
    expect(next.canSaveSelectedCard).toBe(true);
    expect(next.cards).toBe(before.cards);
    expect(next.selectedCard).toBe(before.selectedCard);
  });

  it("changes one sample and keeps every other object", () => {
    const before = structuredClone(held);
    const next = applyUpdate(before, samplesChange({ items: [[1, sample(12, { detune: 5 })]] }))!;
    expect(samplesOf(next)[1]!.detune).toBe(5);
    expect(samplesOf(next)[0]).toBe(samplesOf(before)[0]);
    expect(samplesOf(next)[2]).toBe(samplesOf(before)[2]);
    expect(next.selectedCard!.waveforms[1]).toBe(before.selectedCard!.waveforms[1]);
    expect(next.cards).toBe(before.cards);
  });

  it("keeps the objects of a change that sets what was there", () => {
    const before = structuredClone(held);
    const next = applyUpdate(before, samplesChange({ items: [[1, sample(12)]] }))!;
    expect(next.selectedCard).toBe(before.selectedCard);
  });

  it.each([
    { title: "a sample moved down", splices: [[0, 1], [2, 0, 11]], items: [], order: [12, 13, 11] },
    { title: "a sample put in", splices: [[1, 0, 14]], items: [[1, sample(14)]], order: [11, 14, 12, 13], length: 4 },
    { title: "a sample removed", splices: [[2, 1]], items: [], order: [11, 12], length: 2 },
    {
      title: "a moved sample that also changed",
      splices: [[2, 1], [0, 0, 13]],
      items: [[0, sample(13, { highKey: 1 })]],
      order: [13, 11, 12],
    },
  ])("$title", ({ splices, items, order, length }) => {
    const before = structuredClone(held);
    const next = applyUpdate(before, samplesChange({ length: length ?? 3, splices, items }))!;
    expect(samplesOf(next).map((s) => s.id)).toEqual(order);
    const kept = samplesOf(before).find((s) => s.id === 12)!;
    expect(samplesOf(next).find((s) => s.id === 12)).toBe(kept);
  });

  it("takes a waveform's own members with its samples' change", () => {
    const next = applied(samplesChange({ items: [[0, sample(11, { hasError: true })]] }, { hasError: true, errorMessage: "x" }));
    const changed = next.selectedCard!.waveforms[0]!;
    expect([changed.hasError, changed.errorMessage, changed.samples[0]!.hasError]).toEqual([true, "x", true]);
  });

  it("adds, moves and removes tabs by their ids", () => {
    const before = structuredClone(held);
    const cards = { length: 3, splices: [[0, 1], [1, 0, 1], [2, 0, 3]], items: [[2, summary(3)]] };
    const next = applyUpdate(before, update({ cards }))!;
    expect(next.cards.map((c) => c.id)).toEqual([2, 1, 3]);
    expect(next.cards[0]).toBe(before.cards[1]);
  });

  it.each([
    { title: "no card", selectedCard: null, waveforms: undefined },
    { title: "another card, whole", selectedCard: { id: 2, waveforms: [waveform(30, [])] }, waveforms: [30] },
    {
      title: "a new waveform in the card",
      selectedCard: { id: 1, waveforms: { length: 3, splices: [[2, 0, 40]], items: [[2, waveform(40, [sample(41)])]] } },
      waveforms: [10, 20, 40],
    },
  ])("the selected card: $title", ({ selectedCard, waveforms }) => {
    const next = applied(update({ selectedCard }));
    expect(next.selectedCard?.waveforms.map((w) => w.id)).toEqual(waveforms);
  });

  it.each([
    { title: "a list of another length", change: samplesChange({ length: 4 }) },
    { title: "an id without its object", change: samplesChange({ length: 4, splices: [[0, 0, 99]] }) },
    { title: "a splice past the end", change: samplesChange({ splices: [[2, 2]] }) },
    { title: "an item past the end", change: samplesChange({ items: [[3, sample(99)]] }) },
    { title: "an item for another object than the one there", change: samplesChange({ items: [[0, sample(12)]] }) },
    { title: "a change of a card not held", change: update({ selectedCard: { id: 2, waveforms: { length: 0 } } }) },
    {
      title: "a change of a waveform not held",
      change: update({ selectedCard: { id: 1, waveforms: { length: 3, splices: [[2, 0, 50]], items: [[2, { id: 50, name: "W" }]] } } }),
    },
    { title: "tabs that are no list change", change: update({ cards: [summary(1)] }) },
  ])("does not apply $title", ({ change }) => {
    expect(applyUpdate(structuredClone(held), change)).toBeNull();
  });

  it("takes no member that the snapshot does not have", () => {
    const next = applied(JSON.parse('{"revision": 5, "base": 4, "__proto__": {"polluted": true}, "extra": 1}') as Update);
    expect(Object.getPrototypeOf(next)).toBe(Object.prototype);
    expect("extra" in next).toBe(false);
  });
});
