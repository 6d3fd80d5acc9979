// The selected card's waveforms in card order: select, drag to reorder, rename and delete them.

import { List, Text } from "@mantine/core";
import clsx from "clsx";
import { type RefObject, useCallback, useEffect, useRef, useState } from "react";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import type { Snapshot } from "../store/snapshot";
import { DeleteWaveformDialog } from "./DeleteWaveformDialog";
import { type DragStep, noDrag, pressRow, releaseElsewhere, releaseOnRow } from "./dragRule";
import { RenameWaveformDialog } from "./RenameWaveformDialog";
import classes from "./WaveformList.module.css";
import { rowAttribute, WaveformListItem } from "./WaveformListItem";
import { sameWaveformRows, selectWaveformRows, type WaveformRow } from "./waveformRows";

const selectSelectedIndex = (s: Snapshot) => s.selectedWaveformIndex;

export function WaveformList() {
  const waveforms = useStore(selectWaveformRows, sameWaveformRows);
  const selectedIndex = useStore(selectSelectedIndex);
  const actions = useStoreActions();
  const [dragSource, setDragSource] = useState(noDrag);
  const [rowUnderPointer, setRowUnderPointer] = useState(noDrag);
  const listBox = useRef<HTMLDivElement>(null);
  const [renameOpened, setRenameOpened] = useState(false);
  const [renameText, setRenameText] = useState("");
  const [deleteOpened, setDeleteOpened] = useState(false);

  // The row operations keep their identity for the list's life, so rows stay memoised; they read the
  // latest waveforms and drag source from here.
  const latest = useRef({ waveforms, selectedIndex, dragSource });
  latest.current = { waveforms, selectedIndex, dragSource };

  const apply = useCallback(
    (step: DragStep) => {
      const list = latest.current.waveforms;
      if (step.select !== undefined) actions.selectWaveform(step.select, list?.[step.select]?.id);
      const moved = step.move && list?.[step.move.from];
      if (step.move && moved) actions.moveWaveform(step.move.from, moved.id, step.move.to);
      latest.current.dragSource = step.source;
      setDragSource(step.source);
    },
    [actions],
  );

  const onDragStart = useCallback(
    (from: number, to: number) => apply(from !== noDrag ? pressRow(from) : releaseOnRow(latest.current.dragSource, to)),
    [apply],
  );

  useDragPointer(dragSource !== noDrag, listBox, setRowUnderPointer, () => apply(releaseElsewhere()));

  const onRename = useCallback(
    (index: number) => {
      const waveform = latest.current.waveforms?.[index];
      actions.selectWaveform(index, waveform?.id);
      setRenameText(waveform?.name ?? "");
      setRenameOpened(true);
    },
    [actions],
  );

  const onDelete = useCallback(
    (index: number) => {
      actions.selectWaveform(index, latest.current.waveforms?.[index]?.id);
      setDeleteOpened(true);
    },
    [actions],
  );

  const withSelected = (act: (index: number, waveform: WaveformRow) => void) => {
    const { waveforms: list, selectedIndex: index } = latest.current;
    const waveform = list?.[index];
    if (waveform) act(index, waveform);
  };

  return (
    <div ref={listBox} className={classes.waveformList}>
      {waveforms && waveforms.length === 0 ? (
        <List listStyleType="none">
          <List.Item className={classes.empty} classNames={{ itemWrapper: classes.itemWrapper }}>
            <Text>No waveforms</Text>
          </List.Item>
        </List>
      ) : (
        <List
          listStyleType="none"
          className={clsx(dragSource !== noDrag && classes.dragging)}
          classNames={{ itemWrapper: classes.itemWrapper }}
        >
          {(waveforms ?? []).map((waveform, index) => (
            <WaveformListItem
              key={waveform.id}
              name={waveform.name}
              hasError={waveform.hasError}
              index={index}
              isSelected={index === selectedIndex}
              isDropTarget={dragSource !== noDrag && index === rowUnderPointer && index !== dragSource}
              onRename={onRename}
              onDelete={onDelete}
              onDragStart={onDragStart}
            />
          ))}
        </List>
      )}
      <RenameWaveformDialog
        opened={renameOpened}
        text={renameText}
        onTextChange={setRenameText}
        onRename={() => {
          withSelected((index, waveform) => actions.renameWaveform(index, waveform.id, renameText));
          setRenameOpened(false);
        }}
        onClose={() => setRenameOpened(false)}
      />
      <DeleteWaveformDialog
        opened={deleteOpened}
        onDelete={() => {
          withSelected((index, waveform) => actions.deleteWaveform(index, waveform.id));
          setDeleteOpened(false);
        }}
        onClose={() => setDeleteOpened(false)}
      />
    </div>
  );
}

/**
 * While a drag is in progress: the row under the pointer, which shows the drop marker (the engine does not
 * move :hover while a button is held, so the pointer's own position decides); and a button released anywhere
 * ends the drag, as does a pointer that comes back into the window with no button down (released outside it).
 * A release on a row is handled by the row first.
 */
function useDragPointer(
  isDragging: boolean,
  listBox: RefObject<HTMLElement | null>,
  onRowUnderPointer: (row: number) => void,
  endDrag: () => void,
): void {
  const end = useRef(endDrag);
  end.current = endDrag;
  useEffect(() => {
    if (!isDragging) return;
    const onUp = () => end.current();
    const onMove = (event: MouseEvent) => {
      if (event.buttons === 0) {
        end.current();
        return;
      }
      const row = document.elementFromPoint(event.clientX, event.clientY)?.closest(`[${rowAttribute}]`);
      onRowUnderPointer(row && listBox.current?.contains(row) ? Number(row.getAttribute(rowAttribute)) : noDrag);
    };
    window.addEventListener("mouseup", onUp);
    window.addEventListener("mousemove", onMove);
    return () => {
      window.removeEventListener("mouseup", onUp);
      window.removeEventListener("mousemove", onMove);
      onRowUnderPointer(noDrag);
    };
  }, [isDragging, listBox, onRowUnderPointer]);
}
