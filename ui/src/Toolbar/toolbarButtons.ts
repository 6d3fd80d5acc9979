// The six toolbar commands in their order, with the store state that disables each.

import type { Snapshot } from "../store/snapshot";
import type { StoreActions } from "../store/storeActions";

export type ToolbarState = Pick<
  Snapshot,
  "couldNotLoadSettings" | "canSaveSelectedCard" | "canSaveSelectedCardAs" | "canExportSelectedCard"
>;

export type ToolbarIcon = "page" | "openFolder" | "floppy" | "databaseExport" | "tabletUp";

export interface ToolbarButton {
  label: string;
  icon: ToolbarIcon;
  tooltip: string;
  isDisabled(state: ToolbarState): boolean;
  action: keyof Pick<
    StoreActions,
    "createNewCard" | "openCard" | "saveCard" | "saveCardAs" | "exportSelectedCard" | "importBin"
  >;
}

export const toolbarButtons: readonly ToolbarButton[] = [
  {
    label: "NEW",
    icon: "page",
    tooltip: "Create a new card project",
    isDisabled: (s) => s.couldNotLoadSettings,
    action: "createNewCard",
  },
  {
    label: "OPEN",
    icon: "openFolder",
    tooltip: "Open an existing card project",
    isDisabled: (s) => s.couldNotLoadSettings,
    action: "openCard",
  },
  {
    label: "SAVE",
    icon: "floppy",
    tooltip: "Save this card project",
    isDisabled: (s) => !s.canSaveSelectedCard,
    action: "saveCard",
  },
  {
    label: "SAVE AS\u2026",
    icon: "floppy",
    tooltip: "Save this card project as a new file",
    isDisabled: (s) => !s.canSaveSelectedCardAs,
    action: "saveCardAs",
  },
  {
    label: "STORE",
    icon: "databaseExport",
    tooltip: "Export this card to the Vorped card library",
    isDisabled: (s) => !s.canExportSelectedCard,
    action: "exportSelectedCard",
  },
  {
    label: "IMPORT .BIN",
    icon: "tabletUp",
    tooltip: "Import a .bin file to the Vorped card library",
    isDisabled: (s) => s.couldNotLoadSettings,
    action: "importBin",
  },
];

export const selectToolbarState = ({
  couldNotLoadSettings,
  canSaveSelectedCard,
  canSaveSelectedCardAs,
  canExportSelectedCard,
}: Snapshot): ToolbarState => ({
  couldNotLoadSettings,
  canSaveSelectedCard,
  canSaveSelectedCardAs,
  canExportSelectedCard,
});
