// Applies one of the store's updates to the snapshot the page holds (docs/store-protocol.md): the members it
// names are replaced, and the lists of cards, waveforms and samples are spliced and changed by id. Whatever
// the update leaves alone keeps its object, so components reading it do not render again.

import { shareUnchanged } from "./shareUnchanged";
import type { CardSummary, SampleView, SelectedCard, Snapshot, WaveformView } from "./snapshot";

export interface Update {
  revision: number;
  base: number;
  [member: string]: unknown;
}

type Splice = [number, number, ...number[]];

interface ListChange {
  length: number;
  splices?: Splice[];
  items?: Array<[number, unknown]>;
}

interface Identified {
  id: number;
}

/** The item's object in place of `old` (undefined for an object new to its list); null when it does not fit. */
type ApplyItem<T> = (old: T | undefined, item: unknown) => T | null;

/** The snapshot after the update, or null when the update does not fit it. */
export function applyUpdate(current: Snapshot, update: Update): Snapshot | null {
  const next: Record<string, unknown> = { ...current, revision: update.revision };
  for (const [name, value] of Object.entries(update)) {
    // Only the snapshot's own members: an unknown name is not taken, whatever it is.
    if (name === "revision" || name === "base" || !Object.hasOwn(current, name)) continue;
    if (name === "cards") {
      const cards = applyListChange<CardSummary>(current.cards, value, replaceItem);
      if (!cards) return null;
      next.cards = cards;
    } else if (name === "selectedCard") {
      const card = applySelectedCard(current.selectedCard, value);
      if (card === undefined) return null;
      next.selectedCard = card;
    } else {
      next[name] = shareUnchanged(current[name as keyof Snapshot], value);
    }
  }
  return next as unknown as Snapshot;
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function isIdentified(value: unknown): value is Identified {
  return isObject(value) && typeof value.id === "number";
}

/** Undefined when the change does not fit the card held. */
function applySelectedCard(held: SelectedCard | null, value: unknown): SelectedCard | null | undefined {
  if (value === null) return null;
  if (!isObject(value) || typeof value.id !== "number") return undefined;
  if (Array.isArray(value.waveforms)) return shareUnchanged<SelectedCard | null>(held, value as unknown as SelectedCard);
  if (!held || held.id !== value.id) return undefined;
  const waveforms = applyListChange<WaveformView>(held.waveforms, value.waveforms, applyWaveformItem);
  if (!waveforms) return undefined;
  return waveforms === held.waveforms ? held : { ...held, waveforms };
}

function replaceItem<T>(old: T | undefined, item: unknown): T {
  return old === undefined ? (item as T) : shareUnchanged(old, item as T);
}

/** A whole waveform (its samples a list), or the change of one held: its members, and its samples' change. */
function applyWaveformItem(old: WaveformView | undefined, item: unknown): WaveformView | null {
  if (!isObject(item)) return null;
  const { samples: samplesChange, ...members } = item;
  if (Array.isArray(samplesChange)) return replaceItem(old, item);
  if (!old) return null;
  const samples =
    samplesChange === undefined ? old.samples : applyListChange<SampleView>(old.samples, samplesChange, replaceItem);
  if (!samples) return null;
  const sameMembers = Object.entries(members).every(([name, value]) => Object.is(old[name as keyof WaveformView], value));
  const unchanged = samples === old.samples && sameMembers;
  return unchanged ? old : ({ ...old, ...members, samples } as WaveformView);
}

function isListChange(value: unknown): value is ListChange {
  if (!isObject(value) || typeof value.length !== "number") return false;
  const { splices, items } = value;
  return (splices === undefined || Array.isArray(splices)) && (items === undefined || Array.isArray(items));
}

// Splices put in a few thousand ids at most at once; the engine takes a bounded number of arguments.
const insertChunk = 10000;

function splice<T>(list: T[], at: number, removed: number, inserted: readonly T[]): T[] {
  const gone = list.splice(at, removed);
  for (let start = 0; start < inserted.length; start += insertChunk)
    list.splice(at + start, 0, ...inserted.slice(start, start + insertChunk));
  return gone;
}

function isIndex(value: unknown, size: number): value is number {
  return Number.isInteger(value) && (value as number) >= 0 && (value as number) < size;
}

/** The list after the change; the same list when nothing in it changed; null when the change does not fit. */
function applyListChange<T extends Identified>(list: readonly T[], value: unknown, applyItem: ApplyItem<T>): T[] | null {
  if (!isListChange(value)) return null;
  // A place holds an object, or, for one put in by a splice, its id until the object is found.
  const places: Array<T | number> = [...list];
  const removed = new Map<number, T>();
  let changed = false;
  for (const step of value.splices ?? []) {
    if (!Array.isArray(step)) return null;
    const [at, count, ...ids] = step as unknown[];
    if (!isIndex(at, places.length + 1) || !Number.isInteger(count) || (count as number) < 0) return null;
    if (at + (count as number) > places.length || !ids.every((id) => typeof id === "number")) return null;
    for (const gone of splice(places, at, count as number, ids as number[]))
      if (typeof gone !== "number") removed.set(gone.id, gone);
    changed = true;
  }
  for (let index = 0; index < places.length; index++) {
    const place = places[index]!;
    if (typeof place === "number" && removed.has(place)) places[index] = removed.get(place)!;
  }
  for (const entry of value.items ?? []) {
    if (!Array.isArray(entry) || !isIndex(entry[0], places.length) || !isIdentified(entry[1])) return null;
    const [index, item] = entry as [number, Identified];
    const place = places[index]!;
    // The object at that place after the splices is the one the item names.
    if ((typeof place === "number" ? place : place.id) !== item.id) return null;
    const old = typeof place === "number" ? undefined : place;
    const applied = applyItem(old, item);
    if (!applied) return null;
    if (applied !== place) changed = true;
    places[index] = applied;
  }
  if (places.length !== value.length || places.some((place) => typeof place === "number")) return null;
  return changed ? (places as T[]) : (list as T[]);
}
