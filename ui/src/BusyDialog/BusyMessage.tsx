// A text beside the kit's dots loader, centred: what the busy and import dialogs show while the store works.

import { Group, Loader, Text } from "@mantine/core";
import { vorpedColor } from "../theme";

export function BusyMessage({ text }: { text: string }) {
  return (
    <Group gap={8} justify="center">
      <Text>{text}</Text>
      <Loader type="dots" color={vorpedColor} />
    </Group>
  );
}
