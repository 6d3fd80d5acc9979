// The strip of the 128 keys showing the selected waveform's zones. It is drawn when first shown, on every
// size change of its box, and when the selection or the selected sample's keys change.

import { useEffect, useRef } from "react";
import { selectSelectedSample } from "../CardEditor/cardSelection";
import { useStore } from "../store/AppStoreContext";
import type { Snapshot } from "../store/snapshot";
import { drawKeyboard } from "./drawKeyboard";
import classes from "./KeyboardMap.module.css";
import { keyboardCanvasSize, type Zone } from "./keyboardLayout";

const selectSampleIndex = (s: Snapshot) => s.selectedSampleIndex;

// The samples stand for their zones; a list whose keys and top keys are the same draws the same map, so an
// edit of a position does not redraw it.
function selectZones(s: Snapshot): readonly Zone[] | null {
  return s.selectedCard?.waveforms[s.selectedWaveformIndex]?.samples ?? null;
}

function sameZones(a: readonly Zone[] | null, b: readonly Zone[] | null): boolean {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  return a.every((zone, i) => {
    const other = b[i]!;
    return zone === other || (zone.key === other.key && zone.highKey === other.highKey);
  });
}

const selectWaveformId = (s: Snapshot) => s.selectedCard?.waveforms[s.selectedWaveformIndex]?.id;

export function KeyboardMap() {
  const box = useRef<HTMLDivElement>(null);
  const canvas = useRef<HTMLCanvasElement>(null);
  const selectedSampleIndex = useStore(selectSampleIndex);
  const zones = useStore(selectZones, sameZones);
  const waveformId = useStore(selectWaveformId);
  const sampleKey = useStore((s) => selectSelectedSample(s)?.key);
  const sampleHighKey = useStore((s) => selectSelectedSample(s)?.highKey);

  useEffect(() => {
    const boxElement = box.current;
    const canvasElement = canvas.current;
    if (!boxElement || !canvasElement) return;
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const context = canvasElement.getContext("2d");
      if (!entry || !context) return;
      const size = keyboardCanvasSize(entry.contentRect.width, entry.contentRect.height, window.devicePixelRatio);
      canvasElement.width = size.bufferWidth;
      canvasElement.height = size.bufferHeight;
      canvasElement.style.width = `${size.width}px`;
      canvasElement.style.height = `${size.height}px`;
      const ratio = window.devicePixelRatio || 1;
      context.setTransform(ratio, 0, 0, ratio, 0, 0);
      if (size.width > 0) drawKeyboard(context, size.width, size.height, selectedSampleIndex, zones);
    });
    observer.observe(boxElement);
    return () => observer.disconnect();
  }, [selectedSampleIndex, zones, waveformId, sampleKey, sampleHighKey]);

  return (
    <div ref={box} className={classes.box}>
      <canvas ref={canvas} className={classes.canvas} />
    </div>
  );
}
