// The "Import waveforms" dialog: open while the store imports waveforms from a multisample file; shows
// the reading, then the waveforms to choose from, then the adding. Every way of closing it cancels.

import { Box, Button, Group, Modal, ScrollArea, Stack, Table } from "@mantine/core";
import { useCallback, useMemo, useState } from "react";
import { BusyMessage } from "../BusyDialog/BusyMessage";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import type { LoadedWaveform } from "../store/snapshot";
import classes from "./ImportDialog.module.css";
import { isAllSelected, selectableIndexes, withIndex } from "./importSelection";
import { ImportWaveformRow } from "./ImportWaveformRow";

interface Selection {
  list: LoadedWaveform[] | null;
  indexes: ReadonlySet<number>;
}

const freshSelection = (list: LoadedWaveform[] | null): Selection => ({
  list,
  indexes: new Set(selectableIndexes(list)),
});

export function ImportDialog() {
  const state = useStore((s) => s.importWaveformsState);
  const loaded = useStore((s) => s.loadedWaveforms);
  const { cancelImportWaveforms } = useStoreActions();

  return (
    <Modal opened={state !== "idle"} onClose={cancelImportWaveforms} title="Import waveforms" size="xl">
      <Box m={30}>
        {state === "loading" && <BusyMessage text="Loading..." />}
        {state === "importing" && <BusyMessage text="Importing..." />}
        {state === "selection" && <WaveformChoice loaded={loaded} />}
      </Box>
    </Modal>
  );
}

function WaveformChoice({ loaded }: { loaded: LoadedWaveform[] | null }) {
  const { importLoadedWaveforms, cancelImportWaveforms } = useStoreActions();
  const { indexes, toggle, setAll } = useSelection(loaded);
  const selectable = useMemo(() => selectableIndexes(loaded), [loaded]);

  const rows = useMemo(
    () =>
      (loaded ?? []).map((waveform, index) => (
        <ImportWaveformRow
          key={index}
          waveform={waveform}
          index={index}
          ticked={indexes.has(index)}
          onToggle={toggle}
        />
      )),
    [loaded, indexes, toggle],
  );

  return (
    <Stack gap={32} align="center">
      <ScrollArea.Autosize w={700} mah={450} type="auto">
        <Table>
          <Table.Thead>
            <Table.Tr>
              <Table.Th w={30}>
                <input
                  type="checkbox"
                  className={classes.waveformCheckbox}
                  aria-label="Select all"
                  checked={isAllSelected(indexes, selectable.length)}
                  onChange={(event) => setAll(event.currentTarget.checked ? selectable : [])}
                />
              </Table.Th>
              <Table.Th w={30}>#</Table.Th>
              <Table.Th>Name</Table.Th>
              <Table.Th w={100}>Samples</Table.Th>
            </Table.Tr>
          </Table.Thead>
          <Table.Tbody>{rows}</Table.Tbody>
        </Table>
      </ScrollArea.Autosize>
      <Group gap={8} justify="center">
        <Button disabled={indexes.size === 0} onClick={() => importLoadedWaveforms(indexes)}>
          IMPORT
        </Button>
        <Button onClick={cancelImportWaveforms}>CANCEL</Button>
      </Group>
    </Stack>
  );
}

/**
 * The ticked rows. They start as every selectable row and start so again whenever the store's loaded list
 * changes; the toggle handler stays the same function for the dialog's life, so rows stay memoised.
 */
function useSelection(loaded: LoadedWaveform[] | null) {
  const [selection, setSelection] = useState(() => freshSelection(loaded));
  let current = selection;
  if (selection.list !== loaded) {
    current = freshSelection(loaded);
    setSelection(current);
  }
  const toggle = useCallback(
    (index: number, ticked: boolean) =>
      setSelection((previous) => ({ list: previous.list, indexes: withIndex(previous.indexes, index, ticked) })),
    [],
  );
  const setAll = useCallback(
    (indexes: readonly number[]) => setSelection((previous) => ({ list: previous.list, indexes: new Set(indexes) })),
    [],
  );
  return { indexes: current.indexes, toggle, setAll };
}
