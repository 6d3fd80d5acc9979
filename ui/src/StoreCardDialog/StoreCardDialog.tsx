// Open while a card image is being written into the library folder.

import { BusyDialog } from "../BusyDialog/BusyDialog";
import { useStore } from "../store/AppStoreContext";

export function StoreCardDialog() {
  const opened = useStore((s) => s.isExportingCard);
  return <BusyDialog opened={opened} title="Store card to library" text="Writing card..." />;
}
