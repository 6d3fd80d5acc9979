// The sample list renders in chunks of rows: an edit of one sample renders again only the chunk that holds
// it, and the others are skipped after comparing their rows' objects, instead of a thousand rows each
// being compared by React.

import type { SampleView } from "../store/snapshot";

export const zoneChunkSize = 50;

export interface ZoneChunkProps {
  samples: readonly SampleView[];
  start: number;
  end: number;
  selectedIndex: number;
  onSelect(index: number): void;
}

/** The [start, end) ranges of the chunks of a list of `count` rows. */
export function zoneChunkRanges(count: number): Array<{ start: number; end: number }> {
  const ranges = [];
  for (let start = 0; start < count; start += zoneChunkSize) ranges.push({ start, end: Math.min(count, start + zoneChunkSize) });
  return ranges;
}

/** True when the chunk would show the same rows: the same sample objects and selected row. */
export function sameZoneChunk(a: ZoneChunkProps, b: ZoneChunkProps): boolean {
  if (a.start !== b.start || a.end !== b.end || a.onSelect !== b.onSelect) return false;
  const inChunk = (index: number) => index >= a.start && index < a.end;
  if (a.selectedIndex !== b.selectedIndex && (inChunk(a.selectedIndex) || inChunk(b.selectedIndex))) return false;
  for (let i = a.start; i < a.end; i++) {
    if (a.samples[i] !== b.samples[i]) return false;
  }
  return true;
}
