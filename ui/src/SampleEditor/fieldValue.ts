// What a number field hands the store for the value the field reports while the user types: a number as
// it is, "empty" for an emptied field, and nothing for text that is not a number yet (a lone "-", "1e").

export type FieldValue = { kind: "number"; value: number } | { kind: "empty" } | { kind: "none" };

export function readFieldValue(reported: number | string): FieldValue {
  if (typeof reported === "number") return Number.isFinite(reported) ? { kind: "number", value: reported } : { kind: "none" };
  const text = reported.trim();
  if (text === "") return { kind: "empty" };
  const value = Number(text);
  return Number.isFinite(value) ? { kind: "number", value } : { kind: "none" };
}

/** The number a sample field sends: an emptied field sends 0; undefined sends nothing. */
export function sampleFieldNumber(reported: number | string): number | undefined {
  const field = readFieldValue(reported);
  if (field.kind === "number") return field.value;
  return field.kind === "empty" ? 0 : undefined;
}
