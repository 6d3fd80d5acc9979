// Key names as the rest of the editor writes them (sharps only, C4 = key 60), and the choices of the key
// selects.

const pitchNames = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"] as const;

/** The name of a key, or undefined for a key that has none (a fraction, not a number, a negative key off C). */
export function keyToNoteName(key: number): string | undefined {
  if (!Number.isInteger(key)) return undefined;
  const pitch = pitchNames[key % 12];
  if (pitch === undefined) return undefined;
  return `${pitch}${Math.floor(key / 12) - 1}`;
}

export const keyOptions: ReadonlyArray<{ value: string; label: string }> = Array.from({ length: 128 }, (_, key) => ({
  value: String(key),
  label: keyToNoteName(key) ?? "",
}));
