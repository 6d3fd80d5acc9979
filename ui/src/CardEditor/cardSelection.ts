// Selectors for the card editor's parts: the selected card's summary, waveform and sample as the latest
// snapshot has them.

import type { CardSummary, SampleView, Snapshot, WaveformView } from "../store/snapshot";

export function selectCardSummary(s: Snapshot): CardSummary | undefined {
  return s.selectedCard ? s.cards[s.selectedCardIndex] : undefined;
}

export function selectSelectedWaveform(s: Snapshot): WaveformView | undefined {
  return s.selectedCard?.waveforms[s.selectedWaveformIndex];
}

export function selectSelectedSample(s: Snapshot): SampleView | undefined {
  return selectSelectedWaveform(s)?.samples[s.selectedSampleIndex];
}
