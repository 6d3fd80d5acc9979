// The store's answer to the waveform view's question: the least and greatest frame of each canvas column
// of a sample. Answers are kept per sample, width and frame count, so redrawing after an edit of a
// position asks the host nothing.

import type { Invoke } from "../store/bridge";

export interface SampleColumns {
  sampleId: number;
  width: number;
  frameCount: number;
  /** lo0, hi0, lo1, hi1, ... as raw signed 16-bit values. */
  columns: Int16Array;
}

/** The answer when it is sound and for the sample asked about, else null. */
export function readSampleColumns(answer: unknown, sampleId: number, width: number): SampleColumns | null {
  if (typeof answer !== "object" || answer === null) return null;
  const { sampleId: id, frameCount, columns } = answer as Record<string, unknown>;
  if (id !== sampleId || typeof frameCount !== "number" || !Array.isArray(columns)) return null;
  if (columns.length !== (frameCount > 0 ? 2 * width : 0)) return null;
  return { sampleId, width, frameCount, columns: Int16Array.from(columns as number[]) };
}

const keptAnswers = 32;

export interface SampleColumnsCache {
  /** The kept answer, or a promise of the host's (null when it has none). */
  get(sampleId: number, width: number, frameCount: number): SampleColumns | Promise<SampleColumns | null>;
}

export function createSampleColumnsCache(invoke: Invoke): SampleColumnsCache {
  const answers = new Map<string, SampleColumns>();
  return {
    get(sampleId, width, frameCount) {
      const key = `${sampleId}/${width}/${frameCount}`;
      const kept = answers.get(key);
      if (kept) return kept;
      return invoke("store|sampleColumns", { sampleId, width }).then((answer) => {
        const read = readSampleColumns(answer, sampleId, width);
        if (!read || read.frameCount !== frameCount) return null;
        answers.set(key, read);
        // Oldest out first: a Map iterates in insertion order.
        if (answers.size > keptAnswers) answers.delete(answers.keys().next().value!);
        return read;
      });
    },
  };
}
