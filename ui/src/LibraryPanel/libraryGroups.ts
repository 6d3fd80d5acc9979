// Splits the library into its two groups and orders each: card images before card dumps, then by
// ascending card ID, equal entries keeping the store's order (by name). The store's list is left as it is.

import type { LibraryEntry } from "../store/snapshot";

export interface LibraryGroups {
  presetRoms: LibraryEntry[];
  cardRoms: LibraryEntry[];
}

const cardImageSuffix = ".vorpaudio";

const byImageThenID = (a: LibraryEntry, b: LibraryEntry) =>
  Number(b.filename.endsWith(cardImageSuffix)) - Number(a.filename.endsWith(cardImageSuffix)) ||
  a.cardID - b.cardID;

export function groupLibrary(library: readonly LibraryEntry[]): LibraryGroups {
  // Array.prototype.sort is stable, which keeps equal entries in the store's order.
  return {
    presetRoms: library.filter((entry) => !entry.isCard).sort(byImageThenID),
    cardRoms: library.filter((entry) => entry.isCard).sort(byImageThenID),
  };
}

/** The card IDs that more than one entry of the group carries. */
export function repeatedCardIDs(entries: readonly LibraryEntry[]): Set<number> {
  const seen = new Set<number>();
  const repeated = new Set<number>();
  for (const { cardID } of entries) {
    if (seen.has(cardID)) repeated.add(cardID);
    seen.add(cardID);
  }
  return repeated;
}
