// Structural sharing between two parsed snapshots: every part of the new one that equals the old one is
// replaced by the old object, so a component that reads an unchanged part sees the same reference and
// does not render again.
//
// The new snapshot is taken over: its changed objects and arrays are kept and get the old parts put in
// place of their equal children, so an edit of one sample of a large card allocates nothing.

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };
type JsonObject = { [key: string]: Json };

export function shareUnchanged<T>(previous: T, next: T): T {
  return share(previous as Json, next as Json) as T;
}

function share(previous: Json, next: Json): Json {
  if (Object.is(previous, next)) return previous;
  if (typeof previous !== "object" || typeof next !== "object" || previous === null || next === null) return next;
  const isArray = Array.isArray(next);
  if (isArray !== Array.isArray(previous)) return next;
  return isArray ? shareArray(previous as Json[], next as Json[]) : shareObject(previous as JsonObject, next as JsonObject);
}

function shareArray(previous: Json[], next: Json[]): Json[] {
  let allSame = previous.length === next.length;
  const common = Math.min(previous.length, next.length);
  for (let index = 0; index < common; index++) {
    const shared = share(previous[index] as Json, next[index] as Json);
    next[index] = shared;
    if (shared !== previous[index]) allSame = false;
  }
  return allSame ? previous : next;
}

function shareObject(previous: JsonObject, next: JsonObject): JsonObject {
  let allSame = true;
  let nextKeys = 0;
  for (const key in next) {
    nextKeys++;
    const value = next[key] as Json;
    // A parsed value is never an inherited one, so only a differing value needs the key checked.
    const old = previous[key] as Json | undefined;
    if (value === old) continue;
    const bothObjects = typeof value === "object" && typeof old === "object" && value !== null && old !== null;
    if (!bothObjects || !Object.hasOwn(previous, key)) {
      allSame = false;
      continue;
    }
    const shared = share(old as Json, value);
    if (shared === old) next[key] = old;
    else allSame = false;
  }
  return allSame && nextKeys === Object.keys(previous).length ? previous : next;
}
