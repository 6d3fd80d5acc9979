// The page's one store: the latest snapshot from the host and the actions that send commands to it.
// It connects when the page's code loads, before the first render.

import { invokeHost } from "./bridge";
import { createFrameScheduler } from "./frameScheduler";
import { logInfo } from "./logInfo";
import { createStoreActions, type StoreActions } from "./storeActions";
import { connectStore } from "./storeConnection";
import { createSnapshotHolder, type SnapshotSource } from "./snapshotSource";

export interface AppStore {
  snapshots: SnapshotSource;
  actions: StoreActions;
}

function createAppStore(): AppStore {
  const holder = createSnapshotHolder(createFrameScheduler());
  connectStore(holder, window, invokeHost, logInfo);
  return { snapshots: holder, actions: createStoreActions(invokeHost, logInfo) };
}

export const appStore: AppStore = createAppStore();
