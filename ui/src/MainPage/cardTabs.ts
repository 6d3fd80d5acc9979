// The tab strip's values: "library" for the Library tab, "card-" and the index for each open card.

import type { Snapshot } from "../store/snapshot";

export const libraryTab = "library";

export const cardTab = (index: number) => `card-${index}`;

export interface CardTab {
  id: number;
  tabName: string;
}

export const selectCardTabs = (snapshot: Snapshot): CardTab[] =>
  snapshot.cards.map(({ id, tabName }) => ({ id, tabName }));

export function sameCardTabs(a: CardTab[], b: CardTab[]): boolean {
  return a.length === b.length && a.every((tab, i) => tab.id === b[i]?.id && tab.tabName === b[i]?.tabName);
}

/** The tab strip follows the store: the selected card's tab, else the Library tab. */
export const selectActiveTab = (snapshot: Snapshot): string =>
  snapshot.selectedCard ? cardTab(snapshot.selectedCardIndex) : libraryTab;
