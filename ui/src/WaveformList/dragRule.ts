// Dragging a waveform to another place: a press on a row selects it and starts the drag; a release on a
// row drops the dragged waveform directly after that row; a release anywhere ends the drag.

export const noDrag = -1;

export interface DragStep {
  /** The drag source afterwards (noDrag when no drag is in progress). */
  source: number;
  select?: number;
  move?: { from: number; to: number };
}

export function pressRow(row: number): DragStep {
  return { source: row, select: row };
}

/** Row j above the source drops to j + 1 (after it, in the list without the source); else to j. */
export function releaseOnRow(source: number, row: number): DragStep {
  if (source === noDrag) return { source: noDrag };
  return { source: noDrag, move: { from: source, to: row < source ? row + 1 : row } };
}

/** A release that no row saw (outside the list, or outside the window) only ends the drag. */
export function releaseElsewhere(): DragStep {
  return { source: noDrag };
}
