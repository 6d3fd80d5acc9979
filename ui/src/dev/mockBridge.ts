// A stand-in for the host while the page runs without it: answers the bridge's commands from a canned
// snapshot and carries out a few actions (tabs, delete, import, busy flags) so the page can be clicked
// through. Never part of the built page.

import type { Update } from "../store/applyUpdate";
import type { ShellBridge } from "../store/bridge";
import type { Snapshot } from "../store/snapshot";
import { storeEventName } from "../store/storeConnection";
import { answerSampleColumns, cardEditingActions } from "./mockCardEditing";
import { mockCard, mockScenarios } from "./mockScenarios";

type Payload = Record<string, unknown>;

export interface MockHost {
  bridge: ShellBridge;
  snapshot(): Snapshot;
  commands: Array<{ command: string; payload: unknown }>;
}

export function createMockHost(events: EventTarget, scenario: string): MockHost {
  let state: Snapshot = structuredClone(mockScenarios[scenario] ?? mockScenarios.library!);
  let nextId = 100;
  const commands: MockHost["commands"] = [];

  function change(update: (s: Snapshot) => Partial<Snapshot>): void {
    const before = state;
    state = { ...state, ...update(state), revision: state.revision + 1 };
    state = { ...state, ...derived(state) };
    events.dispatchEvent(new CustomEvent(storeEventName, { detail: JSON.stringify(updateBetween(before, state)) }));
  }

  function later(ms: number, update: (s: Snapshot) => Partial<Snapshot>): void {
    setTimeout(() => change(update), ms);
  }

  const actions: Record<string, (p: Payload) => void> = {
    ...cardEditingActions(change, () => nextId++),
    selectCard: (p) => change(() => ({ selectedCardIndex: Number(p.index) })),
    closeCard: (p) => change((s) => ({ cards: s.cards.filter((_, i) => i !== p.index) })),
    createNewCard: () =>
      change((s) => ({ cards: [...s.cards, mockCard(nextId++, "New Card", true)], selectedCardIndex: s.cards.length })),
    deleteCard: (p) => change((s) => ({ library: s.library.filter((e) => e.filename !== p.filename) })),
    openCard: () => {
      change(() => ({ isOpeningProject: true }));
      later(1500, () => ({ isOpeningProject: false }));
    },
    exportSelectedCard: () => {
      change(() => ({ isExportingCard: true }));
      later(1500, () => ({ isExportingCard: false }));
    },
    importLoadedWaveforms: () => {
      change(() => ({ importWaveformsState: "importing", loadedWaveforms: null }));
      later(1000, () => ({ importWaveformsState: "idle" }));
    },
    cancelImportWaveforms: () => change(() => ({ importWaveformsState: "idle", loadedWaveforms: null })),
  };

  const bridge: ShellBridge = {
    invoke(command, payload) {
      commands.push({ command, payload });
      if (command === "store|snapshot") return Promise.resolve(structuredClone(state));
      if (command === "store|sampleColumns") return Promise.resolve(answerSampleColumns(state, payload as Payload));
      const action = command.startsWith("store|") ? actions[command.slice("store|".length)] : undefined;
      action?.(payload as Payload);
      return Promise.resolve(null);
    },
  };
  return { bridge, snapshot: () => state, commands };
}

/** The members that changed, whole: the tabs as one splice that replaces them all, the selected card whole. */
function updateBetween(before: Snapshot, after: Snapshot): Update {
  const update: Update = { revision: after.revision, base: before.revision };
  for (const name of Object.keys(after) as Array<keyof Snapshot>) {
    if (name === "revision" || JSON.stringify(before[name]) === JSON.stringify(after[name])) continue;
    update[name] =
      name === "cards"
        ? {
            length: after.cards.length,
            splices: [[0, before.cards.length, ...after.cards.map((card) => card.id)]],
            items: after.cards.map((card, index) => [index, card]),
          }
        : after[name];
  }
  return update;
}

function derived(s: Snapshot): Partial<Snapshot> {
  const card = s.selectedCardIndex >= 0 ? s.cards[s.selectedCardIndex] : undefined;
  return {
    selectedCard: card ? (s.selectedCard?.id === card.id ? s.selectedCard : { id: card.id, waveforms: [] }) : null,
    canSaveSelectedCard: !s.couldNotLoadSettings && !!card?.isModified,
    canSaveSelectedCardAs: !s.couldNotLoadSettings && !!card,
    canExportSelectedCard: !s.couldNotLoadSettings && !!card && !card.hasErrors,
  };
}

export function installMockBridge(target: Window): void {
  const scenario = new URLSearchParams(target.location.search).get("scenario") ?? "library";
  const host = createMockHost(target, scenario);
  target.shellBridge = host.bridge;
}
