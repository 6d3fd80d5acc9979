// The texts and swatch colour of one row of the sample list.

import { vorpedBlue, vorpedColor, vorpedGreen } from "../theme";
import { keyToNoteName } from "./noteNames";

const nameOf = (key: number | null | undefined) => (key == null ? "" : (keyToNoteName(key) ?? ""));

export function rootKeyText(key: number | null): string {
  return nameOf(key);
}

/** "(C-1 — B3)": the zone's lowest and highest key, with an em dash between them. */
export function zoneText(lowKey: number | null, highKey: number | null): string {
  return `(${nameOf(lowKey)} \u2014 ${nameOf(highKey)})`;
}

export function swatchColor(index: number, isSelected: boolean): string {
  if (isSelected) return vorpedColor;
  return index % 2 === 0 ? vorpedBlue : vorpedGreen;
}
