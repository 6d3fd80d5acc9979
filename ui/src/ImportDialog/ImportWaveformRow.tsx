// One row of the import table: the check box (or, for a waveform with an error, a warning icon with the
// error as tooltip), the row number, the name and the number of samples. Memoised: it draws again only
// when its own props change.

import { Table, Tooltip } from "@mantine/core";
import { IconAlertTriangleFilled } from "@tabler/icons-react";
import clsx from "clsx";
import { memo } from "react";
import type { LoadedWaveform } from "../store/snapshot";
import classes from "./ImportDialog.module.css";

interface ImportWaveformRowProps {
  waveform: LoadedWaveform;
  index: number;
  ticked: boolean;
  onToggle: (index: number, ticked: boolean) => void;
}

export const ImportWaveformRow = memo(function ImportWaveformRow({
  waveform,
  index,
  ticked,
  onToggle,
}: ImportWaveformRowProps) {
  const textClass = clsx(waveform.hasError && classes.withError);
  return (
    <Table.Tr data-row={index}>
      <Table.Td>
        {waveform.hasError ? (
          <Tooltip label={waveform.errorMessage}>
            <IconAlertTriangleFilled size={18} color="white" className={classes.errorIcon} />
          </Tooltip>
        ) : (
          <input
            type="checkbox"
            className={classes.waveformCheckbox}
            checked={ticked}
            aria-label={`Import ${waveform.name}`}
            onChange={(event) => onToggle(index, event.currentTarget.checked)}
          />
        )}
      </Table.Td>
      <Table.Td className={textClass}>{index + 1}</Table.Td>
      <Table.Td className={textClass}>{waveform.name}</Table.Td>
      <Table.Td className={textClass}>{waveform.sampleCount}</Table.Td>
    </Table.Tr>
  );
});
