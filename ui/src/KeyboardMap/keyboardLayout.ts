// Where each of the 128 keys of the keyboard map lies, and which colour each key takes from the selected
// waveform's zones.

import { vorpedBlue, vorpedColor, vorpedGreen } from "../theme";

export const keyCount = 128;
export const whiteKeyCount = 75;
/** The white keys fill 75/126 of the width; the rest of the strip stays empty. */
const widthInWhiteKeys = 126;
const blackKeyWidthShare = 0.75;
const blackKeyHeightShare = 0.62;

/** Offsets of the black keys from their octave's left edge, in white-key widths, by pitch class. */
const blackKeyOffsets: Readonly<Record<number, number>> = { 1: 0.55, 3: 1.7, 6: 3.55, 8: 4.625, 10: 5.7 };

export function isBlackKey(key: number): boolean {
  return (key % 12) in blackKeyOffsets;
}

export interface KeyRect {
  key: number;
  x: number;
  width: number;
  height: number;
}

export function whiteKeyWidth(width: number): number {
  return width / widthInWhiteKeys;
}

export function whiteKeyRects(width: number, height: number): KeyRect[] {
  const w = whiteKeyWidth(width);
  const rects: KeyRect[] = [];
  for (let key = 0; key < keyCount; key++) {
    if (!isBlackKey(key)) rects.push({ key, x: rects.length * w, width: w, height });
  }
  return rects;
}

export function blackKeyRects(width: number, height: number): KeyRect[] {
  const w = whiteKeyWidth(width);
  const rects: KeyRect[] = [];
  for (let key = 0; key < keyCount; key++) {
    const offset = blackKeyOffsets[key % 12];
    if (offset === undefined) continue;
    const octave = Math.floor(key / 12);
    rects.push({ key, x: (7 * octave + offset) * w, width: blackKeyWidthShare * w, height: blackKeyHeightShare * height });
  }
  return rects;
}

export interface Zone {
  key: number | null;
  highKey: number | null;
}

export interface KeyColors {
  /** One entry per key: its zone's colour, or null for a key no zone covers. */
  colors: Array<string | null>;
  rootKey: number | undefined;
}

/**
 * Zones alternate blue and green from the first one; the selected sample's zone and its root key take the
 * accent colour. A sample whose top key lies below the zone's low key colours nothing.
 */
export function keyColors(zones: readonly Zone[] | null, selectedSampleIndex: number): KeyColors {
  const colors: Array<string | null> = new Array<string | null>(keyCount).fill(null);
  let lowKey = 0;
  let even = true;
  (zones ?? []).forEach((zone, index) => {
    const color = index === selectedSampleIndex ? vorpedColor : even ? vorpedBlue : vorpedGreen;
    if (zone.highKey !== null) {
      for (let key = lowKey; key <= Math.min(zone.highKey, keyCount - 1); key++) colors[key] = color;
      lowKey = zone.highKey + 1;
    }
    even = !even;
  });
  const root = zones?.[selectedSampleIndex]?.key;
  const rootKey = root !== undefined && root !== null && Number.isInteger(root) && root >= 0 && root < keyCount ? root : undefined;
  if (rootKey !== undefined) colors[rootKey] = vorpedColor;
  return { colors, rootKey };
}

export interface CanvasSize {
  width: number;
  height: number;
  bufferWidth: number;
  bufferHeight: number;
}

const maxWidth = 950;
const maxHeight = 50;

/** The map's drawing size in CSS pixels for a box of w × h, and its buffer at the display's pixel ratio. */
export function keyboardCanvasSize(boxWidth: number, boxHeight: number, pixelRatio: number | undefined): CanvasSize {
  const ratio = pixelRatio || 1;
  const width = Math.min(maxWidth, boxWidth);
  const height = Math.min(maxHeight, boxHeight);
  return { width, height, bufferWidth: Math.round(width * ratio), bufferHeight: Math.round(height * ratio) };
}
