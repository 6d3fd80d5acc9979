import { describe, expect, it } from "vitest";
import type { SampleView } from "../store/snapshot";
import { type ZoneChunkProps, sameZoneChunk, zoneChunkRanges, zoneChunkSize } from "./zoneChunks";

describe("zone chunk ranges", () => {
  it.each([
    { count: 0, ranges: [] },
    { count: 1, ranges: [{ start: 0, end: 1 }] },
    { count: zoneChunkSize, ranges: [{ start: 0, end: zoneChunkSize }] },
    {
      count: 2 * zoneChunkSize + 1,
      ranges: [
        { start: 0, end: zoneChunkSize },
        { start: zoneChunkSize, end: 2 * zoneChunkSize },
        { start: 2 * zoneChunkSize, end: 2 * zoneChunkSize + 1 },
      ],
    },
  ])("$count rows", ({ count, ranges }) => {
    expect(zoneChunkRanges(count)).toEqual(ranges);
  });
});

describe("same zone chunk", () => {
  const samples = Array.from({ length: 10 }, (_, id) => ({ id }) as SampleView);
  const onSelect = () => {};
  const chunk: ZoneChunkProps = { samples, start: 3, end: 6, selectedIndex: 0, onSelect };
  const withSample = (index: number) => samples.map((s, i) => (i === index ? { ...s } : s));

  it.each([
    { title: "a new list with the same rows", change: { samples: [...samples] }, same: true },
    { title: "a changed sample before the chunk", change: { samples: withSample(2) }, same: true },
    { title: "a changed sample in the chunk", change: { samples: withSample(3) }, same: false },
    { title: "a changed sample after the chunk", change: { samples: withSample(6) }, same: true },
    { title: "the selection moved outside the chunk", change: { selectedIndex: 8 }, same: true },
    { title: "the selection moved into the chunk", change: { selectedIndex: 4 }, same: false },
    { title: "a shorter chunk", change: { end: 5 }, same: false },
    { title: "another row handler", change: { onSelect: () => {} }, same: false },
  ])("$title: same is $same", ({ change, same }) => {
    expect(sameZoneChunk(chunk, { ...chunk, ...change })).toBe(same);
  });

  it("the selection moved out of the chunk", () => {
    expect(sameZoneChunk({ ...chunk, selectedIndex: 4 }, { ...chunk, selectedIndex: 8 })).toBe(false);
  });
});
