// The rows of one library group, in the order given, with repeated card IDs marked and a DELETE button
// on the entries that may be deleted.

import { Button, Group, Table, Text } from "@mantine/core";
import { IconAlertTriangleFilled } from "@tabler/icons-react";
import { repeatedCardIDs } from "../LibraryPanel/libraryGroups";
import type { LibraryEntry } from "../store/snapshot";
import type { StoreActions } from "../store/storeActions";
import classes from "./LibraryGroupRows.module.css";

interface LibraryGroupRowsProps {
  entries: LibraryEntry[];
  deleteCard: StoreActions["deleteCard"];
}

export function LibraryGroupRows({ entries, deleteCard }: LibraryGroupRowsProps) {
  const repeated = repeatedCardIDs(entries);
  return entries.map((entry) => (
    <Table.Tr key={entry.filename} className={classes.row}>
      <Table.Td>{entry.filename}</Table.Td>
      <Table.Td>
        {repeated.has(entry.cardID) ? (
          <span className={classes.repeatedID} data-repeated-id>
            {entry.cardID}{" "}
            <IconAlertTriangleFilled size={18} color="white" className={classes.warningIcon} />
          </span>
        ) : (
          entry.cardID
        )}
      </Table.Td>
      <Table.Td>{entry.cardName}</Table.Td>
      <Table.Td colSpan={2}>
        <Group gap={10} wrap="nowrap">
          <Text w={30}>{entry.numWaveforms}</Text>
          {entry.canDelete && <Button onClick={() => deleteCard(entry.filename)}>DELETE</Button>}
        </Group>
      </Table.Td>
    </Table.Tr>
  ));
}
