// The Library tab: which folder is the library folder, and a table of its card files in two groups.

import { Box, Code, Group, ScrollArea, Stack, Table, Text } from "@mantine/core";
import { LibraryGroupRows } from "../LibraryGroupRows/LibraryGroupRows";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import { groupLibrary } from "./libraryGroups";
import classes from "./LibraryPanel.module.css";
import { useBoxHeight } from "./useBoxHeight";

const columnCount = 5;

export function LibraryPanel() {
  const library = useStore((s) => s.library);
  const waveformsPath = useStore((s) => s.waveformsPath);
  const { deleteCard } = useStoreActions();
  const { ref: boxRef, height: boxHeight } = useBoxHeight<HTMLDivElement>();
  const { presetRoms, cardRoms } = groupLibrary(library);

  return (
    <Stack gap={16} p={10} className={classes.panel}>
      <Group gap={8} m={8} className={classes.folderLine}>
        <Text fw="bold">Waveforms folder:</Text>
        <Code>{waveformsPath}</Code>
      </Group>
      <Box ref={boxRef} className={classes.tableBox}>
        <ScrollArea h={Math.max(0, boxHeight - 20)}>
          <Table className={classes.table} withRowBorders>
            <Table.Thead>
              <Table.Tr>
                <Table.Th w={200}>File</Table.Th>
                <Table.Th w={40}>ID</Table.Th>
                <Table.Th w={180}>Name</Table.Th>
                <Table.Th w={120} colSpan={2}>
                  Num Waveforms
                </Table.Th>
              </Table.Tr>
            </Table.Thead>
            <Table.Tbody>
              <GroupLabel label="Preset ROMs" />
              <LibraryGroupRows entries={presetRoms} deleteCard={deleteCard} />
              <GroupLabel label="Card ROMs" />
              <LibraryGroupRows entries={cardRoms} deleteCard={deleteCard} />
            </Table.Tbody>
          </Table>
        </ScrollArea>
      </Box>
    </Stack>
  );
}

function GroupLabel({ label }: { label: string }) {
  return (
    <Table.Tr>
      <Table.Td colSpan={columnCount} className={classes.groupLabel}>
        {label}
      </Table.Td>
    </Table.Tr>
  );
}
