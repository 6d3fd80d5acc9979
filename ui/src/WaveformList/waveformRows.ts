// What the waveform list shows of each waveform of the selected card. Selected as its own list, so that an
// edit of a sample (a new waveform object in the snapshot) does not render the list again.

import type { Snapshot } from "../store/snapshot";

export interface WaveformRow {
  id: number;
  name: string;
  hasError: boolean;
}

export function selectWaveformRows(s: Snapshot): WaveformRow[] | undefined {
  return s.selectedCard?.waveforms.map(({ id, name, hasError }) => ({ id, name, hasError }));
}

export function sameWaveformRows(a: WaveformRow[] | undefined, b: WaveformRow[] | undefined): boolean {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  return a.every((row, i) => {
    const other = b[i]!;
    return row.id === other.id && row.name === other.name && row.hasError === other.hasError;
  });
}
