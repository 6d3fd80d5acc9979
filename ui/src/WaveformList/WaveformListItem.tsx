// One row of the waveform list: its position, name and warning, and the rename and delete icons. It reads
// nothing from the store and renders again only when one of its arguments changes.

import { ActionIcon, Code, Group, List, Text, Tooltip } from "@mantine/core";
import { IconAlertTriangleFilled, IconPencil, IconTrash } from "@tabler/icons-react";
import clsx from "clsx";
import { memo } from "react";
import classes from "./WaveformList.module.css";
import { positionText } from "./positionText";

/** The attribute that carries a row's index, for finding the row under the pointer. */
export const rowAttribute = "data-waveform-row";

export interface WaveformListItemProps {
  name: string;
  hasError: boolean;
  index: number;
  isSelected: boolean;
  /** A drag is in progress and the pointer is over this row, which is not the dragged one. */
  isDropTarget: boolean;
  onRename(index: number): void;
  onDelete(index: number): void;
  /** (index, -1) when a button goes down on the row, (-1, index) when it goes up on it. */
  onDragStart(from: number, to: number): void;
}

export const WaveformListItem = memo(function WaveformListItem({
  name,
  hasError,
  index,
  isSelected,
  isDropTarget,
  onRename,
  onDelete,
  onDragStart,
}: WaveformListItemProps) {
  return (
    <List.Item
      className={clsx(classes.waveform, isSelected && classes.selected, isDropTarget && classes.dropTarget)}
      {...{ [rowAttribute]: index }}
      h={40}
      p={0}
      onMouseDown={() => onDragStart(index, -1)}
      onMouseUp={() => onDragStart(-1, index)}
    >
      <Group h={40} gap={8} justify="space-between" wrap="nowrap" align="center">
        <Group ml={8} maw={250} gap={8} wrap="nowrap" className={classes.name}>
          <Code className={classes.position}>{positionText(index)}</Code>
          <Text truncate="end" className={classes.name}>
            {name}
          </Text>
          {hasError && <IconAlertTriangleFilled size={18} color="white" className={classes.warning} />}
        </Group>
        <Group mr={20} gap={8} wrap="nowrap">
          <Tooltip label="Rename this waveform" offset={10}>
            <ActionIcon size={18} variant="transparent" color="white" aria-label="Rename this waveform" onClick={() => onRename(index)}>
              <IconPencil size={18} />
            </ActionIcon>
          </Tooltip>
          <Tooltip label="Delete this waveform" offset={10}>
            <ActionIcon size={18} variant="transparent" color="white" aria-label="Delete this waveform" onClick={() => onDelete(index)}>
              <IconTrash size={18} />
            </ActionIcon>
          </Tooltip>
        </Group>
      </Group>
    </List.Item>
  );
});
