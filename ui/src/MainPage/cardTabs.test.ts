import { describe, expect, it } from "vitest";
import { startingSnapshot, type Snapshot } from "../store/snapshot";
import { sameCardTabs, selectActiveTab } from "./cardTabs";

const card = { id: 11, waveforms: [] };

describe("selectActiveTab", () => {
  it.each<{ title: string; change: Partial<Snapshot>; tab: string }>([
    { title: "no card open", change: {}, tab: "library" },
    { title: "the second card selected", change: { selectedCardIndex: 1, selectedCard: card }, tab: "card-1" },
    { title: "the Library tab selected", change: { selectedCardIndex: -1, selectedCard: null }, tab: "library" },
    {
      title: "an index past the last card (the last tab was closed)",
      change: { selectedCardIndex: 2, selectedCard: null },
      tab: "library",
    },
  ])("$title: $tab", ({ change, tab }) => {
    expect(selectActiveTab({ ...startingSnapshot, ...change })).toBe(tab);
  });
});

describe("sameCardTabs", () => {
  const tabs = [
    { id: 1, tabName: "A.vorpaudioproj" },
    { id: 2, tabName: "Unsaved\u2022" },
  ];
  it.each([
    { title: "equal lists", other: tabs.map((t) => ({ ...t })), same: true },
    { title: "a tab name changed", other: [tabs[0]!, { id: 2, tabName: "B.vorpaudioproj" }], same: false },
    { title: "a card closed", other: [tabs[1]!], same: false },
    { title: "another card in the same place", other: [tabs[0]!, { id: 3, tabName: "Unsaved\u2022" }], same: false },
  ])("$title", ({ other, same }) => {
    expect(sameCardTabs(tabs, other)).toBe(same);
  });
});
