// The stand-in host's card: waveforms and samples with made-up frames, the edits of the card editor, and
// the answers to the waveform view's column question. Never part of the built page.

import type { SampleView, SelectedCard, Snapshot, WaveformView } from "../store/snapshot";

type Payload = Record<string, unknown>;
type Change = (update: (s: Snapshot) => Partial<Snapshot>) => void;

function sample(id: number, name: string, key: number, highKey: number, frameCount: number, loop?: [number, number]): SampleView {
  return {
    id,
    name,
    lowKey: 0,
    rate: 44100,
    volume: 0,
    detune: 0,
    key,
    highKey,
    loopMode: loop ? 2 : 0,
    start: 0,
    end: frameCount,
    loopStart: loop ? loop[0] : 0,
    loopEnd: loop ? loop[1] : frameCount,
    frameCount,
    startError: null,
    endError: null,
    loopStartError: null,
    loopEndError: null,
    hasError: frameCount === 0,
    sourceLabel: `${name}.wav`,
  };
}

function waveform(id: number, name: string, samples: SampleView[], errorMessage = ""): WaveformView {
  return { id, name, hasError: errorMessage !== "", errorMessage, samples: withLowKeys(samples) };
}

function withLowKeys(samples: readonly SampleView[]): SampleView[] {
  return samples.map((one, i) => {
    const lowKey = i === 0 ? 0 : (samples[i - 1]!.highKey ?? 0) + 1;
    return one.lowKey === lowKey ? one : { ...one, lowKey };
  });
}

export function mockEditedCard(id: number): SelectedCard {
  return {
    id,
    waveforms: [
      waveform(31, "Warm Pad", [
        sample(41, "WarmPad_C2", 36, 47, 88200),
        sample(42, "WarmPad_C4", 60, 71, 120000, [30000, 96000]),
        sample(43, "WarmPad_C6", 84, 127, 50000),
      ]),
      waveform(32, "Glass Bells", [sample(44, "Bells_A3", 57, 127, 300)]),
      waveform(33, "Broken Bass", [sample(45, "Bass_E1", 28, 127, 0)], "Sample not loaded"),
      waveform(34, "New Waveform", [], "No samples in waveform"),
      waveform(35, "Choir with a very long name that does not fit into its row", [sample(46, "Choir_C3", 48, 127, 70000)]),
      waveform(36, "Strings", [sample(47, "Strings_G3", 55, 127, 64000, [1000, 60000])]),
    ],
  };
}

/** A made-up signal for a sample: a few mixed tones under a swell and a slow decay. */
function frameAt(sampleId: number, n: number, frameCount: number): number {
  const t = n / frameCount;
  const envelope = Math.min(1, t * 20) * Math.exp(-2.5 * t);
  const tone = Math.sin(n * 0.031 * (1 + (sampleId % 5))) * 0.6 + Math.sin(n * 0.0071) * 0.3;
  return Math.round(Math.max(-1, Math.min(1, envelope * tone)) * 32767);
}

/** The column rule of the store: column n covers floor(nL/W) to floor((n+1)L/W), and at least one frame. */
export function mockSampleColumns(sampleId: number, frameCount: number, width: number): number[] {
  const columns: number[] = [];
  if (frameCount === 0) return columns;
  for (let n = 0; n < width; n++) {
    const from = Math.floor((n * frameCount) / width);
    const to = Math.max(Math.floor(((n + 1) * frameCount) / width), from + 1);
    let lo = Infinity;
    let hi = -Infinity;
    for (let f = from; f < to; f++) {
      const value = frameAt(sampleId, f, frameCount);
      lo = Math.min(lo, value);
      hi = Math.max(hi, value);
    }
    columns.push(lo, hi);
  }
  return columns;
}

export function answerSampleColumns(state: Snapshot, payload: Payload): unknown {
  const shown = state.selectedCard?.waveforms[state.selectedWaveformIndex]?.samples.find((s) => s.id === payload.sampleId);
  if (!shown) return null;
  return { sampleId: shown.id, frameCount: shown.frameCount, columns: mockSampleColumns(shown.id, shown.frameCount, Number(payload.width)) };
}

export function cardEditingActions(change: Change, nextId: () => number): Record<string, (p: Payload) => void> {
  const editCard = (edit: (card: SelectedCard, s: Snapshot) => Partial<Snapshot> & { waveforms?: WaveformView[] }) =>
    change((s) => {
      if (!s.selectedCard) return {};
      const { waveforms, ...rest } = edit(s.selectedCard, s);
      const cards = s.cards.map((c, i) => (i === s.selectedCardIndex ? { ...c, isModified: true, tabName: "Unsaved\u2022" } : c));
      return { ...rest, cards, selectedCard: waveforms ? { ...s.selectedCard, waveforms } : s.selectedCard };
    });
  const editWaveform = (edit: (w: WaveformView, s: Snapshot) => { samples: SampleView[]; selectedSampleIndex?: number }) =>
    editCard((card, s) => {
      const current = card.waveforms[s.selectedWaveformIndex];
      if (!current) return {};
      const { samples, selectedSampleIndex } = edit(current, s);
      const edited = { ...current, samples: withLowKeys(samples) };
      const waveforms = card.waveforms.map((w, i) => (i === s.selectedWaveformIndex ? edited : w));
      return selectedSampleIndex === undefined ? { waveforms } : { waveforms, selectedSampleIndex };
    });
  const setField = (field: keyof SampleView, limit?: "frame" | "end") => (p: Payload) =>
    editWaveform((w) => ({
      samples: w.samples.map((one, i) => {
        if (i !== p.index) return one;
        let value = Number(p.value);
        if (limit) value = Math.min(Math.max(Math.round(value), 0), limit === "end" ? one.frameCount : Math.max(0, one.frameCount - 1));
        return { ...one, [field]: value };
      }),
    }));

  return {
    setCardName: (p) => change((s) => ({ cards: s.cards.map((c, i) => (i === s.selectedCardIndex ? { ...c, name: String(p.name), isModified: true } : c)) })),
    setCardID: (p) =>
      change((s) => {
        const ID = p.value === "" ? 0 : Number(p.value);
        const isIDReserved = ID === 0;
        const cards = s.cards.map((c, i) =>
          i === s.selectedCardIndex ? { ...c, ID, isIDReserved, idError: isIDReserved ? "Card ID is reserved" : null, isModified: true } : c,
        );
        return { cards, isSelectedCardIDReserved: isIDReserved };
      }),
    selectWaveform: (p) =>
      change((s) => {
        const index = Number(p.index);
        const samples = s.selectedCard?.waveforms[index]?.samples ?? [];
        return { selectedWaveformIndex: index, selectedSampleIndex: samples.length > 0 ? 0 : -1 };
      }),
    selectSample: (p) => change(() => ({ selectedSampleIndex: Number(p.index) })),
    newWaveform: () =>
      editCard((card) => ({
        waveforms: [...card.waveforms, waveform(nextId(), "New Waveform", [], "No samples in waveform")],
        selectedWaveformIndex: card.waveforms.length,
      })),
    renameWaveform: (p) =>
      editCard((card) => ({ waveforms: card.waveforms.map((w, i) => (i === p.index ? { ...w, name: String(p.name) } : w)) })),
    moveWaveform: (p) =>
      editCard((card) => {
        const waveforms = [...card.waveforms];
        const [moved] = waveforms.splice(Number(p.from), 1);
        if (moved) waveforms.splice(Number(p.to), 0, moved);
        return { waveforms, selectedWaveformIndex: Number(p.to) };
      }),
    deleteWaveform: (p) =>
      editCard((card, s) => {
        const index = Number(p.index);
        let selected = s.selectedWaveformIndex;
        if (selected >= index) selected = selected - 1 < 0 ? -1 : selected - 1;
        return { waveforms: card.waveforms.filter((_, i) => i !== index), selectedWaveformIndex: selected };
      }),
    deleteSample: (p) => editWaveform((w) => ({ samples: w.samples.filter((_, i) => i !== p.index) })),
    setSampleKey: setField("key"),
    setSampleDetune: setField("detune"),
    setSampleLoopMode: setField("loopMode"),
    setSampleStart: setField("start", "frame"),
    setSampleLoopStart: setField("loopStart", "frame"),
    setSampleEnd: setField("end", "end"),
    setSampleLoopEnd: setField("loopEnd", "end"),
    setSampleHighKey: (p) =>
      editWaveform((w) => {
        const edited = w.samples.map((one, i) => (i === p.index ? { ...one, highKey: Number(p.value) } : one));
        const moved = edited[Number(p.index)];
        const samples = [...edited].sort((a, b) => (a.highKey ?? 0) - (b.highKey ?? 0));
        return { samples, selectedSampleIndex: moved ? samples.indexOf(moved) : -1 };
      }),
  };
}
