// The import dialog's selection rules: which rows can be ticked, and when the select-all box is ticked.

import type { LoadedWaveform } from "../store/snapshot";

/** The positions of the loaded waveforms that have no error; none without a list. */
export function selectableIndexes(loaded: readonly LoadedWaveform[] | null): number[] {
  return (loaded ?? []).flatMap((waveform, index) => (waveform.hasError ? [] : [index]));
}

/** Ticked when the selection holds as many indexes as there are selectable rows. */
export function isAllSelected(selection: ReadonlySet<number>, selectableCount: number): boolean {
  return selection.size === selectableCount;
}

export function withIndex(selection: ReadonlySet<number>, index: number, ticked: boolean): Set<number> {
  const next = new Set(selection);
  if (ticked) next.add(index);
  else next.delete(index);
  return next;
}
