// Keeps a selector's last result per snapshot, and keeps handing out the previous result while a new one
// equals it, so that useSyncExternalStore sees a stable value and the component does not render again.

import type { Snapshot } from "./snapshot";

export type Selector<T> = (snapshot: Snapshot) => T;
export type Equality<T> = (a: T, b: T) => boolean;

interface Cached<T> {
  snapshot: Snapshot;
  selector: Selector<T>;
  value: T;
}

export function createSelectionCache<T>() {
  let cached: Cached<T> | undefined;
  return (snapshot: Snapshot, selector: Selector<T>, isEqual: Equality<T>): T => {
    if (cached && cached.snapshot === snapshot && cached.selector === selector) return cached.value;
    const fresh = selector(snapshot);
    const value = cached && isEqual(cached.value, fresh) ? cached.value : fresh;
    cached = { snapshot, selector, value };
    return value;
  };
}

/** Equal when both arrays hold the same items, compared with Object.is, or both objects the same values. */
export function shallowEqual<T>(a: T, b: T): boolean {
  if (Object.is(a, b)) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const aKeys = Object.keys(a);
  if (aKeys.length !== Object.keys(b).length) return false;
  return aKeys.every((key) => Object.is((a as Record<string, unknown>)[key], (b as Record<string, unknown>)[key]));
}
