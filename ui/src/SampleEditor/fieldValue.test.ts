import { describe, expect, it } from "vitest";
import { readFieldValue, sampleFieldNumber } from "./fieldValue";

describe("readFieldValue", () => {
  it.each<[number | string, ReturnType<typeof readFieldValue>]>([
    [12, { kind: "number", value: 12 }],
    [-3.5, { kind: "number", value: -3.5 }],
    ["0.0", { kind: "number", value: 0 }],
    ["-0", { kind: "number", value: -0 }],
    ["", { kind: "empty" }],
    ["  ", { kind: "empty" }],
    ["-", { kind: "none" }],
    ["1e", { kind: "none" }],
    [".", { kind: "none" }],
    [Number.NaN, { kind: "none" }],
    [Number.POSITIVE_INFINITY, { kind: "none" }],
  ])("%j reads as %j", (reported, field) => {
    expect(readFieldValue(reported)).toEqual(field);
  });
});

describe("sampleFieldNumber", () => {
  it.each<[number | string, number | undefined]>([
    [200, 200],
    ["", 0],
    ["-", undefined],
  ])("%j sends %s", (reported, sent) => {
    expect(sampleFieldNumber(reported)).toBe(sent);
  });
});
