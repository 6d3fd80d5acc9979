import { describe, expect, it } from "vitest";
import { drawWaveform, markerColor, waveformColor } from "./drawWaveform";
import { createRecordingContext, filledPaths, strokedLines } from "./recordingContext";
import type { SampleMarks } from "./waveformSections";

const height = 100;
const loopColor = "#5787d2";

function draw(width: number, frameCount: number, marks: Partial<SampleMarks>, columns?: number[]) {
  const context = createRecordingContext();
  const all: SampleMarks = { start: 0, end: frameCount, loopStart: 0, loopEnd: frameCount, loopMode: 0, ...marks };
  drawWaveform(context as never, width, height, all, frameCount, columns ?? new Array<number>(2 * width).fill(0));
  return context.calls;
}

/** The column lines (vertical, not the markers), as [style, alpha] per column. */
function columnStyles(calls: ReturnType<typeof draw>) {
  return strokedLines(calls)
    .filter((line) => line.x === line.x1 && line.strokeStyle !== markerColor)
    .map((line) => [line.strokeStyle, line.alpha] as const);
}

function runs(styles: ReadonlyArray<readonly [string, number]>) {
  const result: Array<[string, number, number]> = [];
  for (const [color, alpha] of styles) {
    const last = result.at(-1);
    if (last && last[0] === color && last[1] === alpha) last[2]++;
    else result.push([color, alpha, 1]);
  }
  return result;
}

function markerLines(calls: ReturnType<typeof draw>) {
  return strokedLines(calls)
    .filter((line) => line.strokeStyle === markerColor)
    .map((line) => [line.x, line.alpha]);
}

describe("drawWaveform columns", () => {
  it("draws every column from its own extremes, also when the sample is shorter than the canvas", () => {
    // 4 frames over 8 columns: each column holds the frame at floor(n L / W), so pairs of columns repeat.
    const frames = [16384, -16384, 32767, -32768];
    const columns = Array.from({ length: 8 }, (_, n) => frames[Math.floor((n * 4) / 8)]!).flatMap((f) => [f, f]);
    const lines = strokedLines(draw(8, 4, {}, columns)).filter((l) => l.x === l.x1 && l.strokeStyle === waveformColor);
    const ys = lines.map((l) => [l.y0, l.y1]);
    const y = (value: number) => 50 + 0.94 * (value / 32768) * 50 + 0.5;
    expect(ys).toEqual([
      [y(16384), y(16384)],
      [y(16384), y(16384)],
      [y(-16384), y(16384)],
      [y(-16384), y(-16384)],
      [y(-16384), y(32767)],
      [y(32767), y(32767)],
      [y(-32768), y(32767)],
      [y(-32768), y(-32768)],
    ]);
  });

  it("draws all the columns of a sample 1.9 canvases long", () => {
    const width = 10;
    const columns = Array.from({ length: 2 * width }, (_, i) => (i % 2 === 0 ? -1000 : 1000));
    const lines = columnStyles(draw(width, 19, { end: 19 }, columns));
    expect(lines).toHaveLength(width);
  });

  it("puts the centre line on a whole pixel and the end marker of a full sample just past the canvas", () => {
    const calls = draw(10, 19, { end: 19 });
    const centre = calls.find((c) => c.op === "lineTo")!;
    expect(centre).toMatchObject({ args: [10, 50.5] });
    expect(markerLines(calls)).toEqual([[10.5, 0.3]]);
  });
});

describe("drawWaveform sections", () => {
  it("passes through the five sections of a forward loop", () => {
    const calls = draw(100, 100, { start: 10, loopStart: 30, loopEnd: 60, end: 80, loopMode: 2 });
    expect(runs(columnStyles(calls))).toEqual([
      [waveformColor, 0.3, 10],
      [waveformColor, 1, 20],
      [loopColor, 1, 30],
      [waveformColor, 1, 20],
      [waveformColor, 0.3, 20],
    ]);
  });

  it("without a loop goes from before the start straight to after the loop, with no loop colour", () => {
    const calls = draw(100, 200, { start: 50, loopStart: 60, loopEnd: 120, end: 150 });
    expect(runs(columnStyles(calls))).toEqual([
      [waveformColor, 0.3, 25],
      [waveformColor, 1, 50],
      [waveformColor, 0.3, 25],
    ]);
    expect(calls.some((c) => c.op === "fillRect" || c.op === "fill")).toBe(false);
  });

  it("starts the loop colour at the start when the loop starts before it, and ends it at the end", () => {
    const calls = draw(100, 100, { start: 20, loopStart: 5, loopEnd: 95, end: 70, loopMode: 2 });
    expect(runs(columnStyles(calls))).toEqual([
      [waveformColor, 0.3, 20],
      [loopColor, 1, 50],
      [waveformColor, 0.3, 30],
    ]);
  });

  it("treats another loop mode as no loop", () => {
    const calls = draw(100, 100, { start: 10, loopStart: 30, loopEnd: 60, end: 80, loopMode: 1 });
    expect(runs(columnStyles(calls)).map(([color]) => color)).not.toContain(loopColor);
    expect(markerLines(calls)).toEqual([
      [10.5, 0.3],
      [80.5, 0.3],
    ]);
  });
});

describe("drawWaveform markers", () => {
  it("marks a loop with shading, full lines and two triangles, and the start and end faintly", () => {
    const calls = draw(200, 1000, { start: 100, loopStart: 250, loopEnd: 750, end: 900, loopMode: 2 });
    expect(calls.find((c) => c.op === "fillRect")).toMatchObject({ args: [50.5, 0, 100, height], alpha: 0.25 });
    expect(markerLines(calls)).toEqual([
      [50.5, 1],
      [150.5, 1],
      [20.5, 0.3],
      [180.5, 0.3],
    ]);
    expect(filledPaths(calls)).toEqual([
      { corners: [[50.5, 0], [58.5, 0], [50.5, 8]], fillStyle: markerColor, alpha: 1 },
      { corners: [[142.5, 0], [150.5, 0], [150.5, 8]], fillStyle: markerColor, alpha: 1 },
    ]);
  });

  it("draws no start marker at 0", () => {
    expect(markerLines(draw(100, 100, { start: 0, end: 50 }))).toEqual([[50.5, 0.3]]);
  });
});
