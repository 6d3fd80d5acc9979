// How components reach the store: useStore(selector) reads a part of the latest snapshot and renders again
// only when that part changed; useStoreActions() gives the functions that send the user's commands.

import { createContext, useContext, useState, useSyncExternalStore } from "react";
import { appStore, type AppStore } from "./appStore";
import { createSelectionCache, type Equality, type Selector } from "./selectionCache";
import type { StoreActions } from "./storeActions";

export const AppStoreContext = createContext<AppStore>(appStore);

export function useStore<T>(selector: Selector<T>, isEqual: Equality<T> = Object.is): T {
  const { snapshots } = useContext(AppStoreContext);
  const [cache] = useState(createSelectionCache<T>);
  return useSyncExternalStore(snapshots.subscribe, () => cache(snapshots.getSnapshot(), selector, isEqual));
}

export function useStoreActions(): StoreActions {
  return useContext(AppStoreContext).actions;
}
