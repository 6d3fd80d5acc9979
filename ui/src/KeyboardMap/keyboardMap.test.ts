import { describe, expect, it } from "vitest";
import { vorpedBlue, vorpedColor, vorpedGreen } from "../theme";
import { createRecordingContext, strokedLines } from "../WaveformView/recordingContext";
import { drawKeyboard } from "./drawKeyboard";
import { blackKeyRects, isBlackKey, keyboardCanvasSize, keyColors, whiteKeyRects } from "./keyboardLayout";

const zone = (highKey: number, key: number) => ({ highKey, key });

describe("key colours", () => {
  it("without a waveform nothing is coloured and there is no root key", () => {
    const { colors, rootKey } = keyColors(null, 0);
    expect(colors.every((c) => c === null)).toBe(true);
    expect(rootKey).toBeUndefined();
  });

  it("one selected sample up to 59 with root 60: the accent up to 60, nothing above", () => {
    const { colors, rootKey } = keyColors([zone(59, 60)], 0);
    expect(colors.slice(0, 61).every((c) => c === vorpedColor)).toBe(true);
    expect(colors.slice(61).every((c) => c === null)).toBe(true);
    expect(rootKey).toBe(60);
  });

  it("two samples, the second selected: blue up to 59, the accent from 60", () => {
    const { colors, rootKey } = keyColors([zone(59, 40), zone(127, 72)], 1);
    expect(colors.slice(0, 60).every((c) => c === vorpedBlue)).toBe(true);
    expect(colors.slice(60).every((c) => c === vorpedColor)).toBe(true);
    expect(rootKey).toBe(72);
  });

  it("zones alternate blue and green, flipping past the selected one too", () => {
    const { colors } = keyColors([zone(10, 5), zone(20, 15), zone(30, 25), zone(40, 35)], 1);
    expect([colors[0], colors[11], colors[21], colors[31], colors[41]]).toEqual([
      vorpedBlue,
      vorpedColor,
      vorpedBlue,
      vorpedGreen,
      null,
    ]);
  });

  it("a selection past the samples gives no accent and no root key", () => {
    const { colors, rootKey } = keyColors([zone(59, 60)], 3);
    expect(colors[0]).toBe(vorpedBlue);
    expect(rootKey).toBeUndefined();
  });

  it("a sample whose top key lies below the zone's low key colours nothing", () => {
    const { colors } = keyColors([zone(59, 50), zone(50, 50), zone(70, 65)], -1);
    expect(colors[55]).toBe(vorpedBlue);
    expect(colors[51]).toBe(vorpedBlue);
    expect(colors[65]).toBe(vorpedBlue);
  });
});

describe("keyboard geometry", () => {
  it("has 75 white and 53 black keys", () => {
    expect(whiteKeyRects(950, 50)).toHaveLength(75);
    expect(blackKeyRects(950, 50)).toHaveLength(53);
    expect(Array.from({ length: 128 }, (_, k) => k).filter(isBlackKey)).toHaveLength(53);
  });

  it("white keys are W / 126 wide, so 75 of them fill about 565.5 of 950 px", () => {
    const whites = whiteKeyRects(950, 50);
    const last = whites[74]!;
    expect(last.x + last.width).toBeCloseTo((75 * 950) / 126, 6);
    expect(last.x + last.width).toBeCloseTo(565.476, 3);
  });

  it.each([
    [1, 0.55],
    [3, 1.7],
    [6, 3.55],
    [8, 4.625],
    [10, 5.7],
    [61, 35 + 0.55],
    [126, 70 + 3.55],
  ])("black key %s stands %s white keys from the left", (key, offset) => {
    const rect = blackKeyRects(126, 50).find((r) => r.key === key)!;
    expect(rect.x).toBeCloseTo(offset, 9);
    expect(rect.width).toBeCloseTo(0.75, 9);
    expect(rect.height).toBeCloseTo(31, 9);
  });

  it("the top octave has the black keys 121, 123 and 126 only", () => {
    expect(blackKeyRects(950, 50).filter((r) => r.key >= 120).map((r) => r.key)).toEqual([121, 123, 126]);
  });

  it.each([
    [1200, 60, 1, { width: 950, height: 50, bufferWidth: 950, bufferHeight: 50 }],
    [700, 30, undefined, { width: 700, height: 30, bufferWidth: 700, bufferHeight: 30 }],
    [950, 50, 2, { width: 950, height: 50, bufferWidth: 1900, bufferHeight: 100 }],
    [333.3, 50, 1.5, { width: 333.3, height: 50, bufferWidth: 500, bufferHeight: 75 }],
  ])("a box of %s x %s at ratio %s gives %j", (w, h, ratio, size) => {
    expect(keyboardCanvasSize(w, h, ratio)).toEqual(size);
  });
});

describe("drawKeyboard", () => {
  const fills = (zones: Parameters<typeof drawKeyboard>[4], selected: number) => {
    const context = createRecordingContext();
    drawKeyboard(context as never, 126, 50, selected, zones);
    return context.calls;
  };

  it("without a waveform: grey base, 76 lines, 53 black keys and no tint", () => {
    const calls = fills(null, -1);
    expect(calls[0]!.op).toBe("clearRect");
    expect(calls[1]).toMatchObject({ op: "fillRect", args: [0.5, 0.5, 75, 50], fillStyle: "#999", alpha: 1 });
    const lines = strokedLines(calls);
    expect(lines).toHaveLength(76);
    expect(lines[75]).toMatchObject({ x: 75.5, y0: 0.5, y1: 50.5, strokeStyle: "#000" });
    const rects = calls.filter((c) => c.op === "fillRect");
    expect(rects).toHaveLength(1 + 53);
    expect(rects.slice(1).every((c) => c.fillStyle === "#000")).toBe(true);
  });

  it("paints white tints, then lines, then black keys, then black tints; the root key at full strength", () => {
    const calls = fills([zone(59, 61)], 0);
    const rects = calls.filter((c) => c.op === "fillRect");
    // base, 35 white keys up to 59, 53 black keys, 25 black keys up to 59 and the root key 61
    expect(rects).toHaveLength(1 + 35 + 53 + 26);
    const whiteTints = rects.slice(1, 36);
    expect(whiteTints.every((c) => c.fillStyle === vorpedColor && c.alpha === 0.25)).toBe(true);
    expect(whiteTints[0]!.args).toEqual([0.5, 0.5, 1, 50]);
    const blackTints = rects.slice(89);
    const root = blackTints.at(-1)!;
    expect(root).toMatchObject({ fillStyle: vorpedColor, alpha: 1 });
    expect(root.args[0]).toBeCloseTo(35.55 + 0.5, 9);
    expect(blackTints.slice(0, -1).every((c) => c.alpha === 0.25)).toBe(true);
    const lineStroke = calls.findIndex((c) => c.op === "stroke");
    expect(lineStroke).toBeGreaterThan(calls.indexOf(whiteTints.at(-1)!));
    expect(lineStroke).toBeLessThan(calls.indexOf(rects[36]!));
  });
});
