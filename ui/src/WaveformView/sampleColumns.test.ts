import { describe, expect, it } from "vitest";
import { createSampleColumnsCache, readSampleColumns } from "./sampleColumns";

describe("readSampleColumns", () => {
  it.each<[string, unknown, boolean]>([
    ["a sound answer", { sampleId: 7, frameCount: 10, columns: [-1, 1, -2, 2] }, true],
    ["no answer", null, false],
    ["another sample", { sampleId: 8, frameCount: 10, columns: [-1, 1, -2, 2] }, false],
    ["too few columns", { sampleId: 7, frameCount: 10, columns: [-1, 1] }, false],
    ["a sample without frames", { sampleId: 7, frameCount: 0, columns: [] }, true],
  ])("%s", (_, answer, sound) => {
    expect(readSampleColumns(answer, 7, 2) !== null).toBe(sound);
  });
});

describe("the columns cache", () => {
  it("asks once per sample, width and frame count", async () => {
    const asked: unknown[] = [];
    const cache = createSampleColumnsCache((command, payload) => {
      asked.push([command, payload]);
      return Promise.resolve({ sampleId: 7, frameCount: 3, columns: [0, 5, -5, 0] });
    });
    const first = await cache.get(7, 2, 3);
    expect(first?.columns).toEqual(Int16Array.from([0, 5, -5, 0]));
    expect(cache.get(7, 2, 3)).toBe(first);
    await cache.get(7, 4, 3);
    expect(asked).toEqual([
      ["store|sampleColumns", { sampleId: 7, width: 2 }],
      ["store|sampleColumns", { sampleId: 7, width: 4 }],
    ]);
  });

  it("keeps no answer whose frame count differs from the one shown", async () => {
    let calls = 0;
    const cache = createSampleColumnsCache(() => {
      calls++;
      return Promise.resolve({ sampleId: 7, frameCount: 4, columns: [0, 5, -5, 0] });
    });
    expect(await cache.get(7, 2, 3)).toBeNull();
    await cache.get(7, 2, 3);
    expect(calls).toBe(2);
  });
});
