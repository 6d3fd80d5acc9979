// The six command buttons of the header, each with its icon and a tooltip below it.

import { Button, Group, Tooltip } from "@mantine/core";
import {
  IconDatabaseExport,
  IconDeviceFloppy,
  IconDeviceTabletUp,
  IconFile,
  IconFolderOpen,
  type Icon,
} from "@tabler/icons-react";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import { shallowEqual } from "../store/selectionCache";
import { selectToolbarState, toolbarButtons, type ToolbarIcon } from "./toolbarButtons";

const icons: Record<ToolbarIcon, Icon> = {
  page: IconFile,
  openFolder: IconFolderOpen,
  floppy: IconDeviceFloppy,
  databaseExport: IconDatabaseExport,
  tabletUp: IconDeviceTabletUp,
};

export function Toolbar() {
  const state = useStore(selectToolbarState, shallowEqual);
  const actions = useStoreActions();
  return (
    <Group gap={8}>
      {toolbarButtons.map((button) => {
        const ButtonIcon = icons[button.icon];
        return (
          <Tooltip key={button.label} label={button.tooltip}>
            <Button
              w={135}
              leftSection={<ButtonIcon size={15} />}
              disabled={button.isDisabled(state)}
              onClick={() => actions[button.action]()}
            >
              {button.label}
            </Button>
          </Tooltip>
        );
      })}
    </Group>
  );
}
