// The list of a waveform's samples, one row per key zone, rendered in memoised chunks of rows.

import { memo } from "react";
import type { SampleView } from "../store/snapshot";
import classes from "./WaveformDetails.module.css";
import { type ZoneChunkProps, sameZoneChunk, zoneChunkRanges } from "./zoneChunks";
import { ZoneRow } from "./ZoneRow";

interface ZoneListProps {
  samples: readonly SampleView[];
  selectedIndex: number;
  onSelect(index: number): void;
}

export function ZoneList({ samples, selectedIndex, onSelect }: ZoneListProps) {
  return (
    <ul className={classes.zoneList}>
      {zoneChunkRanges(samples.length).map(({ start, end }) => (
        <ZoneChunk
          key={start}
          samples={samples}
          start={start}
          end={end}
          selectedIndex={selectedIndex}
          onSelect={onSelect}
        />
      ))}
    </ul>
  );
}

const ZoneChunk = memo(function ZoneChunk({ samples, start, end, selectedIndex, onSelect }: ZoneChunkProps) {
  const rows = [];
  for (let index = start; index < end; index++) {
    const sample = samples[index]!;
    rows.push(
      <ZoneRow
        key={sample.id}
        sample={sample}
        index={index}
        isSelected={index === selectedIndex}
        onSelect={onSelect}
      />,
    );
  }
  return <>{rows}</>;
}, sameZoneChunk);
