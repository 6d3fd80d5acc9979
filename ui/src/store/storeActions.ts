// One function per store action: each sends the action as one command, with the stable ids of the objects
// it names, and does not wait for it. A command the host refuses is written to the log.

import type { Invoke } from "./bridge";

export interface StoreActions {
  selectCard(index: number, cardId?: number): void;
  /** The click on a card tab's close icon reaching its tab: selects that position, whatever card is there. */
  selectClosedCardsTab(index: number, closedCardId: number): void;
  closeCard(index: number, cardId: number): void;
  createNewCard(): void;
  openCard(): void;
  saveCard(): void;
  saveCardAs(): void;
  exportSelectedCard(): void;
  importBin(): void;
  loadBin(): void;
  setCardName(cardId: number, name: string): void;
  setCardID(cardId: number, value: number | string): void;
  deleteCard(filename: string): void;
  selectWaveform(index: number, waveformId?: number): void;
  newWaveform(cardId: number): void;
  loadWaveform(cardId: number): void;
  loadSample(cardId: number, waveformId: number): void;
  renameWaveform(index: number, waveformId: number, name: string): void;
  moveWaveform(from: number, waveformId: number, to: number): void;
  deleteWaveform(index: number, waveformId: number): void;
  importLoadedWaveforms(indexes: Iterable<number>): void;
  cancelImportWaveforms(): void;
  selectSample(index: number, sampleId?: number): void;
  deleteSample(index: number, sampleId: number): void;
  setSampleKey(index: number, sampleId: number, value: number): void;
  setSampleHighKey(index: number, sampleId: number, value: number): void;
  setSampleDetune(index: number, sampleId: number, value: number): void;
  setSampleStart(index: number, sampleId: number, value: number): void;
  setSampleEnd(index: number, sampleId: number, value: number): void;
  setSampleLoopStart(index: number, sampleId: number, value: number): void;
  setSampleLoopEnd(index: number, sampleId: number, value: number): void;
  setSampleLoopMode(index: number, sampleId: number, value: number): void;
  setSampleVolume(index: number, sampleId: number, value: number): void;
}

export function createStoreActions(invoke: Invoke, report: (message: string) => void): StoreActions {
  function send(action: string, payload: object = {}): void {
    invoke(`store|${action}`, payload).catch((error: unknown) => report(`store|${action} failed: ${String(error)}`));
  }
  // -1 means "none" and then carries no id.
  const pick = (index: number, idName: string, id: number | undefined) =>
    index < 0 || id === undefined ? { index } : { index, [idName]: id };
  const sampleValue = (action: string) => (index: number, sampleId: number, value: number) =>
    send(action, { index, sampleId, value });

  return {
    selectCard: (index, cardId) => send("selectCard", pick(index, "cardId", cardId)),
    selectClosedCardsTab: (index, closedCardId) => send("selectCard", { index, closedCardId }),
    closeCard: (index, cardId) => send("closeCard", { index, cardId }),
    createNewCard: () => send("createNewCard"),
    openCard: () => send("openCard"),
    saveCard: () => send("saveCard"),
    saveCardAs: () => send("saveCardAs"),
    exportSelectedCard: () => send("exportSelectedCard"),
    importBin: () => send("importBin"),
    loadBin: () => send("loadBin"),
    setCardName: (cardId, name) => send("setCardName", { cardId, name }),
    setCardID: (cardId, value) => send("setCardID", { cardId, value }),
    deleteCard: (filename) => send("deleteCard", { filename }),
    selectWaveform: (index, waveformId) => send("selectWaveform", pick(index, "waveformId", waveformId)),
    newWaveform: (cardId) => send("newWaveform", { cardId }),
    loadWaveform: (cardId) => send("loadWaveform", { cardId }),
    loadSample: (cardId, waveformId) => send("loadSample", { cardId, waveformId }),
    renameWaveform: (index, waveformId, name) => send("renameWaveform", { index, waveformId, name }),
    moveWaveform: (from, waveformId, to) => send("moveWaveform", { from, waveformId, to }),
    deleteWaveform: (index, waveformId) => send("deleteWaveform", { index, waveformId }),
    // The store takes the indexes as a set; they go in list order.
    importLoadedWaveforms: (indexes) =>
      send("importLoadedWaveforms", { indexes: [...new Set(indexes)].sort((a, b) => a - b) }),
    cancelImportWaveforms: () => send("cancelImportWaveforms"),
    selectSample: (index, sampleId) => send("selectSample", pick(index, "sampleId", sampleId)),
    deleteSample: (index, sampleId) => send("deleteSample", { index, sampleId }),
    setSampleKey: sampleValue("setSampleKey"),
    setSampleHighKey: sampleValue("setSampleHighKey"),
    setSampleDetune: sampleValue("setSampleDetune"),
    setSampleStart: sampleValue("setSampleStart"),
    setSampleEnd: sampleValue("setSampleEnd"),
    setSampleLoopStart: sampleValue("setSampleLoopStart"),
    setSampleLoopEnd: sampleValue("setSampleLoopEnd"),
    setSampleLoopMode: sampleValue("setSampleLoopMode"),
    setSampleVolume: sampleValue("setSampleVolume"),
  };
}
