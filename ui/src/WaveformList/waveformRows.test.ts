import { describe, expect, it } from "vitest";
import { type Snapshot, startingSnapshot, type WaveformView } from "../store/snapshot";
import { sameWaveformRows, selectWaveformRows } from "./waveformRows";

const waveform = (id: number, change: Partial<WaveformView> = {}): WaveformView => ({
  id,
  name: `W${id}`,
  hasError: false,
  errorMessage: "",
  samples: [],
  ...change,
});
const snapshot = (waveforms: WaveformView[]): Snapshot => ({ ...startingSnapshot, selectedCard: { id: 1, waveforms } });
const rows = (waveforms: WaveformView[]) => selectWaveformRows(snapshot(waveforms));

describe("waveform rows", () => {
  it("are the id, name and warning of each waveform", () => {
    expect(rows([waveform(1), waveform(2, { hasError: true })])).toEqual([
      { id: 1, name: "W1", hasError: false },
      { id: 2, name: "W2", hasError: true },
    ]);
    expect(selectWaveformRows(startingSnapshot)).toBeUndefined();
  });

  it.each([
    { title: "an edit of a sample", next: [waveform(1, { samples: [], errorMessage: "x" }), waveform(2)], same: true },
    { title: "a rename", next: [waveform(1, { name: "" }), waveform(2)], same: false },
    { title: "a new warning", next: [waveform(1, { hasError: true }), waveform(2)], same: false },
    { title: "a move", next: [waveform(2), waveform(1)], same: false },
    { title: "a deletion", next: [waveform(1)], same: false },
  ])("$title: same rows is $same", ({ next, same }) => {
    expect(sameWaveformRows(rows([waveform(1), waveform(2)]), rows(next))).toBe(same);
  });
});
