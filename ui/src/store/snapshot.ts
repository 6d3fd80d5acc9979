// The store's state as the host sends it: the shape of one snapshot of the store's protocol.

export type ImportWaveformsState = "idle" | "loading" | "selection" | "importing";

export interface LibraryEntry {
  filename: string;
  cardID: number;
  cardName: string;
  numWaveforms: number;
  canDelete: boolean;
  isCard: boolean;
}

export interface CardSummary {
  id: number;
  tabName: string;
  ID: number;
  name: string;
  isModified: boolean;
  hasErrors: boolean;
  isIDReserved: boolean;
  idError: string | null;
}

export interface SampleView {
  id: number;
  name: string;
  /** The lowest key of the sample's zone: 0 for the first, else the previous sample's top key + 1. */
  lowKey: number | null;
  rate: number | null;
  volume: number | null;
  detune: number | null;
  key: number | null;
  highKey: number | null;
  loopMode: number | null;
  start: number | null;
  end: number | null;
  loopStart: number | null;
  loopEnd: number | null;
  frameCount: number;
  startError: string | null;
  endError: string | null;
  loopStartError: string | null;
  loopEndError: string | null;
  hasError: boolean;
  sourceLabel: string;
}

export interface WaveformView {
  id: number;
  name: string;
  hasError: boolean;
  errorMessage: string;
  samples: SampleView[];
}

export interface SelectedCard {
  id: number;
  waveforms: WaveformView[];
}

export interface LoadedWaveform {
  name: string;
  sampleCount: number;
  hasError: boolean;
  errorMessage: string;
}

export interface Snapshot {
  revision: number;
  couldNotLoadSettings: boolean;
  waveformsPath: string;
  library: LibraryEntry[];
  cards: CardSummary[];
  selectedCardIndex: number;
  selectedWaveformIndex: number;
  selectedSampleIndex: number;
  canExportSelectedCard: boolean;
  canSaveSelectedCard: boolean;
  canSaveSelectedCardAs: boolean;
  isSelectedCardIDReserved: boolean;
  selectedCard: SelectedCard | null;
  importWaveformsState: ImportWaveformsState;
  loadedWaveforms: LoadedWaveform[] | null;
  isExportingCard: boolean;
  isOpeningProject: boolean;
}

/** What the page shows before the store's first snapshot arrives: the store's own starting values. */
export const startingSnapshot: Snapshot = {
  revision: -1,
  couldNotLoadSettings: false,
  waveformsPath: "",
  library: [],
  cards: [],
  selectedCardIndex: -1,
  selectedWaveformIndex: -1,
  selectedSampleIndex: -1,
  canExportSelectedCard: false,
  canSaveSelectedCard: false,
  canSaveSelectedCardAs: false,
  isSelectedCardIDReserved: false,
  selectedCard: null,
  importWaveformsState: "idle",
  loadedWaveforms: null,
  isExportingCard: false,
  isOpeningProject: false,
};
