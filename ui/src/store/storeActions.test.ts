import { describe, expect, it } from "vitest";
import { createStoreActions, type StoreActions } from "./storeActions";

function recorder() {
  const sent: Array<[string, unknown]> = [];
  const reports: string[] = [];
  const actions = createStoreActions(
    (command, payload) => {
      sent.push([command, payload]);
      return command === "store|refused" ? Promise.reject(new Error("no")) : Promise.resolve(null);
    },
    (message) => reports.push(message),
  );
  return { sent, reports, actions };
}

describe("store actions", () => {
  it.each<{ call: (a: StoreActions) => void; command: string; payload: unknown }>([
    { call: (a) => a.selectCard(-1), command: "store|selectCard", payload: { index: -1 } },
    { call: (a) => a.selectCard(2, 11), command: "store|selectCard", payload: { index: 2, cardId: 11 } },
    { call: (a) => a.closeCard(1, 21), command: "store|closeCard", payload: { index: 1, cardId: 21 } },
    {
      call: (a) => a.selectClosedCardsTab(1, 21),
      command: "store|selectCard",
      payload: { index: 1, closedCardId: 21 },
    },
    { call: (a) => a.createNewCard(), command: "store|createNewCard", payload: {} },
    { call: (a) => a.deleteCard("A.vorpaudio"), command: "store|deleteCard", payload: { filename: "A.vorpaudio" } },
    { call: (a) => a.setCardID(11, ""), command: "store|setCardID", payload: { cardId: 11, value: "" } },
    { call: (a) => a.selectWaveform(-1, 12), command: "store|selectWaveform", payload: { index: -1 } },
    {
      call: (a) => a.moveWaveform(4, 12, 2),
      command: "store|moveWaveform",
      payload: { from: 4, waveformId: 12, to: 2 },
    },
    {
      call: (a) => a.setSampleDetune(0, 13, 127),
      command: "store|setSampleDetune",
      payload: { index: 0, sampleId: 13, value: 127 },
    },
    {
      call: (a) => a.importLoadedWaveforms(new Set([2, 0])),
      command: "store|importLoadedWaveforms",
      payload: { indexes: [0, 2] },
    },
    { call: (a) => a.cancelImportWaveforms(), command: "store|cancelImportWaveforms", payload: {} },
  ])("$command $payload", ({ call, command, payload }) => {
    const { sent, actions } = recorder();
    call(actions);
    expect(sent).toEqual([[command, payload]]);
  });
});
