import { describe, expect, it } from "vitest";
import { shareUnchanged } from "./shareUnchanged";

const sample = (id: number, detune = 0) => ({ id, name: `S${id}`, detune, startError: null as string | null });
const card = (detunes: number[]) => ({ revision: 1, waveforms: [{ id: 9, samples: detunes.map((d, i) => sample(i, d)) }] });

describe("shareUnchanged", () => {
  it("gives the previous snapshot back when nothing changed", () => {
    const previous = card([0, 0, 0]);
    expect(shareUnchanged(previous, card([0, 0, 0]))).toBe(previous);
  });

  it("keeps the unchanged samples of a changed list and takes the changed one", () => {
    const previous = card([0, 0, 0]);
    const shared = shareUnchanged(previous, card([0, 5, 0]));
    const [before, after] = [previous.waveforms[0]!.samples, shared.waveforms[0]!.samples];
    expect(shared).not.toBe(previous);
    expect(after).not.toBe(before);
    expect(after[0]).toBe(before[0]);
    expect(after[1]).not.toBe(before[1]);
    expect(after[1]).toEqual(sample(1, 5));
    expect(after[2]).toBe(before[2]);
  });

  it.each([
    { title: "a value", previous: { a: 1, b: { c: 1 } }, next: { a: 2, b: { c: 1 } } },
    { title: "an added key", previous: { a: 1, b: { c: 1 } }, next: { a: 1, b: { c: 1 }, d: null } },
    { title: "a removed key", previous: { a: 1, b: { c: 1 }, d: null }, next: { a: 1, b: { c: 1 } } },
    { title: "a renamed key", previous: { a: 1, b: { c: 1 } }, next: { e: 1, b: { c: 1 } } },
    { title: "null for an object", previous: { a: { c: 1 }, b: { c: 1 } }, next: { a: null, b: { c: 1 } } },
    { title: "a list for an object", previous: { a: { 0: 1 }, b: { c: 1 } }, next: { a: [1], b: { c: 1 } } },
    { title: "a longer list", previous: { a: [1], b: { c: 1 } }, next: { a: [1, 2], b: { c: 1 } } },
    { title: "a shorter list", previous: { a: [1, 2], b: { c: 1 } }, next: { a: [1], b: { c: 1 } } },
  ])("a change of $title gives the new value and keeps the equal parts", ({ previous, next }) => {
    const expected = structuredClone(next);
    const shared = shareUnchanged<Record<string, unknown>>(previous, next);
    expect(shared).not.toBe(previous);
    expect(shared).toEqual(expected);
    expect(shared.b).toBe(previous.b);
  });

  it.each(["constructor", "__proto__"])("does not take the old object's inherited %s for a new key", (key) => {
    const previous = { a: { c: 1 } };
    const next = JSON.parse(`{"a": {"c": 1}, "${key}": {}}`) as Record<string, unknown>;
    const shared = shareUnchanged<Record<string, unknown>>(previous, next);
    expect(Object.keys(shared)).toEqual(["a", key]);
    expect(Object.getOwnPropertyDescriptor(shared, key)?.value).toEqual({});
    expect(Object.getPrototypeOf(shared)).toBe(Object.prototype);
    expect(shared.a).toBe(previous.a);
  });
});
