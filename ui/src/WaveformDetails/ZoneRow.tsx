// One row of the sample list: its swatch, root key, key zone, name and warning. Memoised: a 1000-sample
// waveform renders again only the rows whose sample or selection changed.

import { Text } from "@mantine/core";
import { IconAlertTriangleFilled } from "@tabler/icons-react";
import clsx from "clsx";
import { memo } from "react";
import type { SampleView } from "../store/snapshot";
import classes from "./WaveformDetails.module.css";
import { rootKeyText, swatchColor, zoneText } from "./zoneTexts";

interface ZoneRowProps {
  sample: SampleView;
  index: number;
  isSelected: boolean;
  onSelect(index: number): void;
}

export const ZoneRow = memo(function ZoneRow({ sample, index, isSelected, onSelect }: ZoneRowProps) {
  return (
    <li className={clsx(classes.zoneHeader, isSelected && classes.selectedZoneHeader)} onClick={() => onSelect(index)}>
      <div className={classes.zoneRow}>
        <div className={classes.swatch} style={{ background: swatchColor(index, isSelected) }} />
        <Text className={classes.rootKey}>{rootKeyText(sample.key)}</Text>
        <Text className={classes.zone}>{zoneText(sample.lowKey, sample.highKey)}</Text>
        <Text className={classes.sampleName} truncate="end">
          {sample.name}
        </Text>
        {sample.hasError && <IconAlertTriangleFilled size={18} color="white" className={classes.warning} />}
      </div>
    </li>
  );
});
