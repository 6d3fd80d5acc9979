// Draws the keyboard map's strip of 128 keys: grey white keys, black lines between them, black keys, and
// over both the zone colours at a quarter strength (the root key at full strength).

import { blackKeyRects, keyColors, type KeyRect, whiteKeyCount, whiteKeyRects, whiteKeyWidth, type Zone } from "./keyboardLayout";

export type KeyboardContext = Pick<
  CanvasRenderingContext2D,
  "clearRect" | "fillRect" | "beginPath" | "moveTo" | "lineTo" | "stroke" | "fillStyle" | "strokeStyle" | "globalAlpha" | "lineWidth"
>;

const baseColor = "#999";
const lineColor = "#000";
const blackKeyColor = "#000";
const zoneOpacity = 0.25;
// Half a pixel puts edges and one-pixel lines on whole device pixels.
const half = 0.5;

/** Draws the whole strip in CSS pixels; `zones` are the selected waveform's samples, null without one. */
export function drawKeyboard(
  context: KeyboardContext,
  width: number,
  height: number,
  selectedSampleIndex: number,
  zones: readonly Zone[] | null,
): void {
  const { colors, rootKey } = keyColors(zones, selectedSampleIndex);
  const w = whiteKeyWidth(width);
  const whites = whiteKeyRects(width, height);
  const blacks = blackKeyRects(width, height);

  const tint = (rect: KeyRect) => {
    const color = colors[rect.key];
    if (!color) return;
    context.fillStyle = color;
    context.globalAlpha = rect.key === rootKey ? 1 : zoneOpacity;
    context.fillRect(rect.x + half, half, rect.width, rect.height);
  };

  context.clearRect(0, 0, width, height);
  context.globalAlpha = 1;
  context.fillStyle = baseColor;
  context.fillRect(half, half, whiteKeyCount * w, height);

  whites.forEach(tint);

  context.globalAlpha = 1;
  context.strokeStyle = lineColor;
  context.lineWidth = 1;
  context.beginPath();
  for (let j = 0; j <= whiteKeyCount; j++) {
    context.moveTo(j * w + half, half);
    context.lineTo(j * w + half, height + half);
  }
  context.stroke();

  context.globalAlpha = 1;
  context.fillStyle = blackKeyColor;
  for (const rect of blacks) context.fillRect(rect.x + half, half, rect.width, rect.height);

  blacks.forEach(tint);
  context.globalAlpha = 1;
}
