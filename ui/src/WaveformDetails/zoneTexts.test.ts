import { describe, expect, it } from "vitest";
import { vorpedBlue, vorpedColor, vorpedGreen } from "../theme";
import { keyOptions, keyToNoteName } from "./noteNames";
import { rootKeyText, swatchColor, zoneText } from "./zoneTexts";

describe("keyToNoteName", () => {
  it.each([
    [0, "C-1"],
    [11, "B-1"],
    [12, "C0"],
    [60, "C4"],
    [61, "C#4"],
    [69, "A4"],
    [127, "G9"],
    [128, "G#9"],
    [-12, "C-2"],
    [60.5, undefined],
    [-1, undefined],
    [Number.NaN, undefined],
  ])("key %s is %s", (key, name) => {
    expect(keyToNoteName(key)).toBe(name);
  });

  it("offers the 128 keys in order", () => {
    expect(keyOptions).toHaveLength(128);
    expect(keyOptions[0]).toEqual({ value: "0", label: "C-1" });
    expect(keyOptions[127]).toEqual({ value: "127", label: "G9" });
  });
});

describe("zone texts", () => {
  it.each([
    [0, 59, "(C-1 \u2014 B3)"],
    [60, 127, "(C4 \u2014 G9)"],
    [61, 61, "(C#4 \u2014 C#4)"],
    [null, 59, "( \u2014 B3)"],
    [0, null, "(C-1 \u2014 )"],
  ])("low %s, high %s reads %s", (low, high, text) => {
    expect(zoneText(low, high)).toBe(text);
  });

  it.each([
    [57, "A3"],
    [null, ""],
    [60.5, ""],
  ])("root key %s reads %s", (key, text) => {
    expect(rootKeyText(key)).toBe(text);
  });

  it.each([
    [0, false, vorpedBlue],
    [1, false, vorpedGreen],
    [2, false, vorpedBlue],
    [1, true, vorpedColor],
  ])("swatch of row %s (selected %s) is %s", (index, isSelected, color) => {
    expect(swatchColor(index, isSelected)).toBe(color);
  });
});
