// Canned store states for looking at the page without the host (`npm run dev`, tests). Pick one with
// ?scenario=<name> in the address.

import { mockEditedCard } from "./mockCardEditing";
import { startingSnapshot, type CardSummary, type LibraryEntry, type Snapshot } from "../store/snapshot";

export const mockLibrary: LibraryEntry[] = [
  { filename: "Bells.vorpaudio", cardID: 1234, cardName: "Bells", numWaveforms: 2, canDelete: true, isCard: true },
  { filename: "Factory.vorpaudio", cardID: 40, cardName: "Factory", numWaveforms: 12, canDelete: false, isCard: false },
  { filename: "Organ.bin", cardID: 5, cardName: "Organ", numWaveforms: 4, canDelete: true, isCard: true },
  { filename: "Preset551.vorpaudio", cardID: 551, cardName: "Piano ROM", numWaveforms: 8, canDelete: true, isCard: false },
  { filename: "Strings.vorpaudio", cardID: 1234, cardName: "Strings", numWaveforms: 3, canDelete: true, isCard: true },
  { filename: "Voices.vorpaudio", cardID: 900, cardName: "Voices", numWaveforms: 1, canDelete: true, isCard: true },
];

export function mockCard(id: number, name: string, isModified: boolean): CardSummary {
  return {
    id,
    tabName: isModified ? "Unsaved\u2022" : `${name}.vorpaudioproj`,
    ID: 1000 + id,
    name,
    isModified,
    hasErrors: false,
    isIDReserved: false,
    idError: null,
  };
}

const library: Snapshot = {
  ...startingSnapshot,
  revision: 1,
  waveformsPath: "/home/user/Vorped Library",
  library: mockLibrary,
};

export const mockScenarios: Record<string, Snapshot> = {
  library,
  "settings-missing": { ...startingSnapshot, revision: 1, couldNotLoadSettings: true },
  card: {
    ...library,
    cards: [mockCard(11, "New Card", true), mockCard(21, "Pads", false)],
    selectedCardIndex: 1,
    selectedCard: mockEditedCard(21),
    selectedWaveformIndex: 0,
    selectedSampleIndex: 1,
    canSaveSelectedCardAs: true,
    canExportSelectedCard: true,
  },
  import: {
    ...library,
    cards: [mockCard(11, "New Card", true)],
    selectedCardIndex: 0,
    selectedCard: { id: 11, waveforms: [] },
    canSaveSelectedCard: true,
    canSaveSelectedCardAs: true,
    canExportSelectedCard: true,
    importWaveformsState: "selection",
    loadedWaveforms: [
      { name: "Grand Piano", sampleCount: 12, hasError: false, errorMessage: "" },
      { name: "Broken Strings", sampleCount: 3, hasError: true, errorMessage: "Sample 2 ends past the sample data" },
      { name: "Choir Aahs", sampleCount: 7, hasError: false, errorMessage: "" },
    ],
  },
  busy: { ...library, isOpeningProject: true },
  "long-library": {
    ...library,
    library: Array.from({ length: 60 }, (_, i) => ({
      filename: `Card${i}.vorpaudio`,
      cardID: 2000 + (i % 50),
      cardName: `Card ${i}`,
      numWaveforms: i % 9,
      canDelete: true,
      isCard: true,
    })),
  },
};
