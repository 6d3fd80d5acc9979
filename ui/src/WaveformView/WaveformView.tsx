// The drawing of one sample: its frames as column extremes from the store, its sections and markers. It
// draws again only when its width, the sample, its frames' answer or its positions and loop mode change;
// memoised, so an edit of another field of the sample does not render it again.

import { memo, useEffect, useRef, useState } from "react";
import { invokeHost } from "../store/bridge";
import { logInfo } from "../store/logInfo";
import { drawWaveform } from "./drawWaveform";
import { createSampleColumnsCache, type SampleColumns } from "./sampleColumns";
import { useBoxWidth } from "./useBoxWidth";
import classes from "./WaveformView.module.css";

const height = 100;
const background = "#171717";

export interface WaveformViewProps {
  sampleId: number;
  frameCount: number;
  start: number | null;
  end: number | null;
  loopStart: number | null;
  loopEnd: number | null;
  loopMode: number | null;
}

export const WaveformView = memo(function WaveformView({
  sampleId,
  frameCount,
  start,
  end,
  loopStart,
  loopEnd,
  loopMode,
}: WaveformViewProps) {
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const width = useBoxWidth(box);
  const columns = useSampleColumns(sampleId, width, frameCount);

  useEffect(() => {
    const element = canvas.current;
    const context = element?.getContext("2d");
    if (!element || !context || width === undefined) return;
    element.width = width;
    element.height = height;
    context.globalAlpha = 1;
    context.fillStyle = background;
    context.fillRect(0, 0, width, height);
    if (width === 0) return;
    if (frameCount === 0) {
      context.fillStyle = "#fff";
      // The page falls back to a sans-serif face when Rubik cannot be fetched; so does the canvas.
      context.font = "16px Rubik, sans-serif";
      context.textAlign = "center";
      context.textBaseline = "middle";
      context.fillText("Waveform not loaded", width / 2, height / 2);
      return;
    }
    if (!columns) return;
    const marks = { start: start ?? 0, end: end ?? 0, loopStart: loopStart ?? 0, loopEnd: loopEnd ?? 0, loopMode: loopMode ?? 0 };
    drawWaveform(context, width, height, marks, frameCount, columns.columns);
  }, [width, columns, frameCount, start, end, loopStart, loopEnd, loopMode]);

  return (
    <div ref={box} className={classes.box}>
      <canvas ref={canvas} className={classes.canvas} />
    </div>
  );
});

/** The store's column extremes of the sample at this width, once they have arrived. */
function useSampleColumns(sampleId: number, width: number | undefined, frameCount: number): SampleColumns | undefined {
  const [cache] = useState(() => createSampleColumnsCache(invokeHost));
  const [answer, setAnswer] = useState<SampleColumns>();
  useEffect(() => {
    if (!width || frameCount === 0) return;
    const got = cache.get(sampleId, width, frameCount);
    if (!(got instanceof Promise)) {
      setAnswer(got);
      return;
    }
    let current = true;
    got.then(
      (columns) => {
        if (current && columns) setAnswer(columns);
      },
      (error: unknown) => logInfo(`store|sampleColumns failed: ${String(error)}`),
    );
    return () => {
      current = false;
    };
  }, [cache, sampleId, width, frameCount]);
  const fits = answer && answer.sampleId === sampleId && answer.width === width && answer.frameCount === frameCount;
  return fits ? answer : undefined;
}
