// A stand-in host for the page edit benchmark: one open card with one waveform of 1000 samples. It takes
// the sample editor's commands like the store (the value set, then a whole snapshot pushed as JSON text on
// a later turn) and answers the waveform view's column question with a flat line.
(() => {
  const sampleCount = 1000;
  const frameCount = 44100;
  const samples = Array.from({ length: sampleCount }, (_, i) => ({
    id: 1000 + i, name: `Sample_${i}`, rate: 44100, volume: 0, detune: 0, key: i % 128, highKey: Math.min(127, Math.floor(i / 8)),
    loopMode: 2, start: 0, end: frameCount, loopStart: 1000, loopEnd: 40000, frameCount,
    startError: null, endError: null, loopStartError: null, loopEndError: null, hasError: false, sourceLabel: `Sample_${i}`,
  }));
  let state = {
    revision: 1, couldNotLoadSettings: false, waveformsPath: "/tmp/library", library: [],
    cards: [{ id: 11, tabName: "Bench.vorpaudioproj", ID: 1000, name: "Bench", isModified: false, hasErrors: false, isIDReserved: false, idError: null }],
    selectedCardIndex: 0, selectedWaveformIndex: 0, selectedSampleIndex: 500,
    canExportSelectedCard: true, canSaveSelectedCard: false, canSaveSelectedCardAs: true, isSelectedCardIDReserved: false,
    selectedCard: { id: 11, waveforms: [{ id: 12, name: "Bench", hasError: false, errorMessage: "", sampleLowKeys: samples.map((_, i) => (i === 0 ? 0 : samples[i - 1].highKey + 1)), samples }] },
    importWaveformsState: "idle", loadedWaveforms: null, isExportingCard: false, isOpeningProject: false,
  };
  const fields = { setSampleDetune: "detune", setSampleStart: "start", setSampleEnd: "end", setSampleLoopStart: "loopStart", setSampleLoopEnd: "loopEnd" };
  function push() {
    state = { ...state, revision: state.revision + 1 };
    const text = JSON.stringify(state);
    setTimeout(() => window.dispatchEvent(new CustomEvent("vorp:store", { detail: text })), 0);
  }
  window.shellBridge = {
    invoke(command, payload) {
      const action = command.replace(/^store\|/, "");
      if (action === "snapshot") return Promise.resolve(JSON.stringify(state));
      if (action === "sampleColumns") return Promise.resolve({ sampleId: payload.sampleId, frameCount, columns: new Array(2 * payload.width).fill(0) });
      const field = fields[action];
      if (field) {
        const waveform = state.selectedCard.waveforms[0];
        const edited = waveform.samples.map((s, i) => (i === payload.index ? { ...s, [field]: payload.value } : s));
        state = { ...state, selectedCard: { ...state.selectedCard, waveforms: [{ ...waveform, samples: edited }] } };
        push();
      }
      return Promise.resolve(null);
    },
  };

  // Types one value into the Detune field; resolves with the milliseconds until the store's new value is in
  // the document, and until the frame that shows it begins (or -1 without a sample editor).
  window.benchEditDetune = (value) => new Promise((resolve) => {
    const input = [...document.querySelectorAll("label")].find((l) => l.textContent === "Detune" && l.offsetParent)?.parentElement?.querySelector("input");
    const cents = [...document.querySelectorAll("p")].find((p) => p.textContent.startsWith("= ") && p.offsetParent);
    if (!input || !cents) return resolve(-1);
    const expected = value === 0 ? "= 0 cents" : null;
    const before = cents.textContent;
    const start = performance.now();
    const observer = new MutationObserver(() => {
      if (cents.textContent !== before && (!expected || cents.textContent === expected)) {
        observer.disconnect();
        const inDocument = performance.now() - start;
        requestAnimationFrame(() => resolve([inDocument, performance.now() - start]));
      }
    });
    observer.observe(cents, { childList: true, characterData: true, subtree: true });
    input.focus();
    const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
    setValue.call(input, String(value));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
})();
