// Structural sharing between two parsed snapshots: every part of the new one that equals the old one is
// replaced by the old object, so a component that reads an unchanged part sees the same reference and
// does not render again.

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

export function shareUnchanged<T>(previous: T, next: T): T {
  return share(previous as Json, next as Json) as T;
}

function share(previous: Json, next: Json): Json {
  if (Object.is(previous, next)) return previous;
  if (Array.isArray(previous) && Array.isArray(next)) return shareArray(previous, next);
  if (isObject(previous) && isObject(next)) return shareObject(previous, next);
  return next;
}

function shareArray(previous: Json[], next: Json[]): Json[] {
  let allSame = previous.length === next.length;
  const result = next.map((item, index) => {
    const shared = index < previous.length ? share(previous[index] as Json, item) : item;
    if (shared !== previous[index]) allSame = false;
    return shared;
  });
  return allSame ? previous : result;
}

function shareObject(previous: { [key: string]: Json }, next: { [key: string]: Json }): { [key: string]: Json } {
  const nextKeys = Object.keys(next);
  let allSame = nextKeys.length === Object.keys(previous).length;
  const result: { [key: string]: Json } = {};
  for (const key of nextKeys) {
    const shared = key in previous ? share(previous[key] as Json, next[key] as Json) : (next[key] as Json);
    if (shared !== previous[key]) allSame = false;
    result[key] = shared;
  }
  return allSame ? previous : result;
}

function isObject(value: Json): value is { [key: string]: Json } {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
