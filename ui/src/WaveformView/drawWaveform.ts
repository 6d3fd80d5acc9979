// Draws one sample on the waveform view's canvas: the centre line, the loop shading, one vertical line per
// column from the column's least to its greatest frame (styled by the part of the sample it lies in), and
// the markers. The column extremes come from the store, which reads the frames.

import { advanceSection, forwardLoop, type SampleMarks, type Section } from "./waveformSections";

export type WaveformContext = Pick<
  CanvasRenderingContext2D,
  "fillRect" | "beginPath" | "moveTo" | "lineTo" | "closePath" | "fill" | "stroke" | "fillStyle" | "strokeStyle" | "globalAlpha" | "lineWidth"
>;

export const waveformColor = "#4766C2";
export const markerColor = "#fff";
const loopFramesColor = "#5787d2";
const fullScale = 32768;
const reach = 0.94;
const triangleSize = 8;

const sectionStyles: Record<Section, { color: string; alpha: number }> = {
  beforeStart: { color: waveformColor, alpha: 0.3 },
  beforeLoop: { color: waveformColor, alpha: 1 },
  loop: { color: loopFramesColor, alpha: 1 },
  afterLoop: { color: waveformColor, alpha: 1 },
  afterEnd: { color: waveformColor, alpha: 0.3 },
};

/**
 * `columns` holds, for each of the `width` columns, the least and the greatest raw frame value of the
 * frames it covers (lo0, hi0, lo1, hi1, ...); `frameCount` is at least 1.
 */
export function drawWaveform(
  context: WaveformContext,
  width: number,
  height: number,
  marks: SampleMarks,
  frameCount: number,
  columns: ArrayLike<number>,
): void {
  const mid = height / 2;
  const markerX = (position: number) => Math.floor((position / frameCount) * width) + 0.5;
  const isLooped = marks.loopMode === forwardLoop;
  context.lineWidth = 1;

  context.strokeStyle = waveformColor;
  context.globalAlpha = 0.7;
  context.beginPath();
  context.moveTo(0, Math.round(mid) + 0.5);
  context.lineTo(width, Math.round(mid) + 0.5);
  context.stroke();

  if (isLooped) {
    context.fillStyle = waveformColor;
    context.globalAlpha = 0.25;
    context.fillRect(markerX(marks.loopStart), 0, markerX(marks.loopEnd) - markerX(marks.loopStart), height);
  }

  drawColumns(context, width, mid, marks, frameCount, columns);

  context.strokeStyle = markerColor;
  context.fillStyle = markerColor;
  if (isLooped) {
    const loopStartX = markerX(marks.loopStart);
    const loopEndX = markerX(marks.loopEnd);
    context.globalAlpha = 1;
    verticalLine(context, loopStartX, height);
    verticalLine(context, loopEndX, height);
    triangle(context, [loopStartX, 0], [loopStartX + triangleSize, 0], [loopStartX, triangleSize]);
    triangle(context, [loopEndX - triangleSize, 0], [loopEndX, 0], [loopEndX, triangleSize]);
  }
  context.globalAlpha = 0.3;
  if (marks.start > 0) verticalLine(context, markerX(marks.start), height);
  verticalLine(context, markerX(marks.end), height);
  context.globalAlpha = 1;
}

function drawColumns(
  context: WaveformContext,
  width: number,
  mid: number,
  marks: SampleMarks,
  frameCount: number,
  columns: ArrayLike<number>,
): void {
  const useStyle = (section: Section) => {
    context.strokeStyle = sectionStyles[section].color;
    context.globalAlpha = sectionStyles[section].alpha;
    context.beginPath();
  };
  // A passed section's lines go out in its style; the path starts afresh so nothing is stroked twice.
  const strokeSection = () => {
    context.stroke();
    context.beginPath();
  };

  let section: Section = "beforeStart";
  useStyle(section);
  // Each column reaches the previous one, so the drawing has no gaps where the signal jumps.
  let previousLo = -1;
  let previousHi = 1;
  for (let n = 0; n < width; n++) {
    const p = (n / width) * frameCount;
    const next = advanceSection(section, p, marks, strokeSection);
    if (next !== section) {
      section = next;
      useStyle(section);
    }
    const lo = Math.min((columns[2 * n] ?? 0) / fullScale, previousHi);
    const hi = Math.max((columns[2 * n + 1] ?? 0) / fullScale, previousLo);
    previousLo = lo;
    previousHi = hi;
    context.moveTo(n + 0.5, mid + reach * lo * mid + 0.5);
    context.lineTo(n + 0.5, mid + reach * hi * mid + 0.5);
  }
  context.stroke();
}

function verticalLine(context: WaveformContext, x: number, height: number): void {
  context.beginPath();
  context.moveTo(x, 0);
  context.lineTo(x, height);
  context.stroke();
}

function triangle(context: WaveformContext, a: [number, number], b: [number, number], c: [number, number]): void {
  context.beginPath();
  context.moveTo(...a);
  context.lineTo(...b);
  context.lineTo(...c);
  context.closePath();
  context.fill();
}
