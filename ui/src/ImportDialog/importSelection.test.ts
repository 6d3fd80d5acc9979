import { describe, expect, it } from "vitest";
import type { LoadedWaveform } from "../store/snapshot";
import { isAllSelected, selectableIndexes, withIndex } from "./importSelection";

const waveform = (hasError: boolean): LoadedWaveform => ({
  name: "w",
  sampleCount: 1,
  hasError,
  errorMessage: hasError ? "broken" : "",
});

describe("selectableIndexes", () => {
  it.each([
    { title: "no list", loaded: null, selectable: [] },
    { title: "empty list", loaded: [], selectable: [] },
    { title: "second has an error", loaded: [false, true, false], selectable: [0, 2] },
    { title: "all have errors", loaded: [true, true], selectable: [] },
  ])("$title", ({ loaded, selectable }) => {
    expect(selectableIndexes(loaded && loaded.map(waveform))).toEqual(selectable);
  });
});

describe("isAllSelected", () => {
  it.each([
    { selection: [0, 2], selectable: 2, ticked: true },
    { selection: [2], selectable: 2, ticked: false },
    { selection: [], selectable: 2, ticked: false },
    { selection: [], selectable: 0, ticked: true },
  ])("selection $selection of $selectable selectable: $ticked", ({ selection, selectable, ticked }) => {
    expect(isAllSelected(new Set(selection), selectable)).toBe(ticked);
  });
});

describe("withIndex", () => {
  it.each([
    { selection: [0, 2], index: 0, ticked: false, result: [2] },
    { selection: [2], index: 0, ticked: true, result: [2, 0] },
    { selection: [2], index: 2, ticked: true, result: [2] },
    { selection: [], index: 1, ticked: false, result: [] },
  ])("$selection, $index ticked $ticked: $result", ({ selection, index, ticked, result }) => {
    const before = new Set(selection);
    expect([...withIndex(before, index, ticked)]).toEqual(result);
    expect([...before]).toEqual(selection);
  });
});
