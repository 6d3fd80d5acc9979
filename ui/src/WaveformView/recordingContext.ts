// A stand-in 2D context for tests: it records every drawing call with the style and opacity in force, so a
// test can read back what a drawing function painted.

export interface DrawCall {
  op: string;
  args: number[];
  fillStyle: string;
  strokeStyle: string;
  alpha: number;
}

export interface RecordingContext {
  calls: DrawCall[];
  fillStyle: string;
  strokeStyle: string;
  globalAlpha: number;
  lineWidth: number;
  font: string;
  textAlign: string;
  textBaseline: string;
  clearRect(x: number, y: number, w: number, h: number): void;
  fillRect(x: number, y: number, w: number, h: number): void;
  beginPath(): void;
  moveTo(x: number, y: number): void;
  lineTo(x: number, y: number): void;
  closePath(): void;
  fill(): void;
  stroke(): void;
  fillText(text: string, x: number, y: number): void;
}

export function createRecordingContext(): RecordingContext {
  const calls: DrawCall[] = [];
  const context: RecordingContext = {
    calls,
    fillStyle: "#000",
    strokeStyle: "#000",
    globalAlpha: 1,
    lineWidth: 1,
    font: "",
    textAlign: "start",
    textBaseline: "alphabetic",
    clearRect: (...args) => record("clearRect", args),
    fillRect: (...args) => record("fillRect", args),
    beginPath: () => record("beginPath", []),
    moveTo: (...args) => record("moveTo", args),
    lineTo: (...args) => record("lineTo", args),
    closePath: () => record("closePath", []),
    fill: () => record("fill", []),
    stroke: () => record("stroke", []),
    fillText: (_text, x, y) => record("fillText", [x, y]),
  };
  function record(op: string, args: number[]): void {
    calls.push({ op, args, fillStyle: context.fillStyle, strokeStyle: context.strokeStyle, alpha: context.globalAlpha });
  }
  return context;
}

export interface StrokedLine {
  x: number;
  x1: number;
  y0: number;
  y1: number;
  strokeStyle: string;
  alpha: number;
}

/** The straight lines of the recorded paths, each with the style of the stroke that drew it. */
export function strokedLines(calls: readonly DrawCall[]): StrokedLine[] {
  const lines: StrokedLine[] = [];
  let pending: Array<Omit<StrokedLine, "strokeStyle" | "alpha">> = [];
  let from: [number, number] | undefined;
  for (const call of calls) {
    if (call.op === "beginPath") pending = [];
    if (call.op === "moveTo") from = [call.args[0]!, call.args[1]!];
    if (call.op === "lineTo" && from) {
      pending.push({ x: from[0], x1: call.args[0]!, y0: from[1], y1: call.args[1]! });
      from = [call.args[0]!, call.args[1]!];
    }
    if (call.op === "stroke") {
      lines.push(...pending.map((line) => ({ ...line, strokeStyle: call.strokeStyle, alpha: call.alpha })));
      pending = [];
    }
  }
  return lines;
}

/** The corners of each filled path, in the order drawn. */
export function filledPaths(calls: readonly DrawCall[]): Array<{ corners: number[][]; fillStyle: string; alpha: number }> {
  const paths: Array<{ corners: number[][]; fillStyle: string; alpha: number }> = [];
  let corners: number[][] = [];
  for (const call of calls) {
    if (call.op === "beginPath") corners = [];
    if (call.op === "moveTo" || call.op === "lineTo") corners.push(call.args);
    if (call.op === "fill") paths.push({ corners, fillStyle: call.fillStyle, alpha: call.alpha });
  }
  return paths;
}
