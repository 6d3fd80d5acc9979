import { describe, expect, it } from "vitest";
import { centsText } from "./centsText";

describe("centsText", () => {
  it.each([
    [0, "= 0 cents"],
    [1, "= +1.172 cents"],
    [-1, "= -1.172 cents"],
    [4, "= +4.688 cents"],
    [-4, "= -4.687 cents"],
    [12, "= +14.063 cents"],
    [-12, "= -14.062 cents"],
    [32, "= +37.5 cents"],
    [64, "= +75 cents"],
    [127, "= +148.828 cents"],
    [-127, "= -148.828 cents"],
    [200, "= +234.375 cents"],
    [0.5, "= +0.586 cents"],
  ])("detune %s reads %s", (detune, text) => {
    expect(centsText(detune)).toBe(text);
  });
});
