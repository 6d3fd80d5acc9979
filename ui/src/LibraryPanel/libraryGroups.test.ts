import { describe, expect, it } from "vitest";
import type { LibraryEntry } from "../store/snapshot";
import { groupLibrary, repeatedCardIDs } from "./libraryGroups";

function entry(filename: string, cardID: number, cardName = filename, isCard = ![40, 551, 552].includes(cardID)) {
  return { filename, cardID, cardName, numWaveforms: 1, canDelete: cardID !== 40 && cardID !== 42, isCard };
}

const names = (entries: LibraryEntry[]) => entries.map((e) => e.filename);

describe("groupLibrary", () => {
  it.each([
    { title: "empty library", library: [], presets: [], cards: [] },
    {
      title: "preset IDs only go to the first group",
      library: [entry("P551.vorpaudio", 551), entry("P40.vorpaudio", 40)],
      presets: ["P40.vorpaudio", "P551.vorpaudio"],
      cards: [],
    },
    {
      title: "card image before a card dump of a lower ID",
      library: [entry("D.bin", 5), entry("I.vorpaudio", 900)],
      presets: [],
      cards: ["I.vorpaudio", "D.bin"],
    },
    {
      title: "ascending ID within images and within dumps",
      library: [entry("b2.bin", 30), entry("i2.vorpaudio", 20), entry("b1.bin", 3), entry("i1.vorpaudio", 10)],
      presets: [],
      cards: ["i1.vorpaudio", "i2.vorpaudio", "b1.bin", "b2.bin"],
    },
    {
      title: "equal keys keep the store's order by name",
      library: [entry("x.vorpaudio", 1234, "A"), entry("y.vorpaudio", 1234, "B")],
      presets: [],
      cards: ["x.vorpaudio", "y.vorpaudio"],
    },
    {
      title: "a suffix in another case is not a card image",
      library: [entry("Z.VORPAUDIO", 1), entry("y.vorpaudio", 2)],
      presets: [],
      cards: ["y.vorpaudio", "Z.VORPAUDIO"],
    },
  ])("$title", ({ library, presets, cards }) => {
    const groups = groupLibrary(library);
    expect(names(groups.presetRoms)).toEqual(presets);
    expect(names(groups.cardRoms)).toEqual(cards);
  });

  it("leaves the store's list as it was", () => {
    const library = [entry("D.bin", 5), entry("I.vorpaudio", 900)];
    groupLibrary(library);
    expect(names(library)).toEqual(["D.bin", "I.vorpaudio"]);
  });
});

describe("repeatedCardIDs", () => {
  it.each([
    { title: "none repeated", ids: [1, 2, 3], repeated: [] },
    { title: "two card images with one ID", ids: [1234, 1234, 7], repeated: [1234] },
    { title: "three entries with one ID", ids: [9, 9, 9], repeated: [9] },
    { title: "two pairs", ids: [1, 2, 1, 2, 3], repeated: [1, 2] },
  ])("$title", ({ ids, repeated }) => {
    const entries = ids.map((id, i) => entry(`f${i}.vorpaudio`, id));
    expect([...repeatedCardIDs(entries)].sort((a, b) => a - b)).toEqual(repeated);
  });

  it("marks a card dump that shares an ID with card images", () => {
    const entries = [entry("a.vorpaudio", 1234), entry("b.vorpaudio", 1234), entry("c.bin", 1234)];
    const repeated = repeatedCardIDs(entries);
    expect(entries.filter((e) => repeated.has(e.cardID))).toHaveLength(3);
  });
});
