// Open while a card project file is being opened.

import { BusyDialog } from "../BusyDialog/BusyDialog";
import { useStore } from "../store/AppStoreContext";

export function OpenProjectDialog() {
  const opened = useStore((s) => s.isOpeningProject);
  return <BusyDialog opened={opened} title="Open project" text="Loading samples..." />;
}
