// The "Rename waveform" dialog: a text field (focused 100 ms after opening) and RENAME, which Enter also
// gives. Any text is accepted, the empty one too.

import { Button, Group, Modal, Stack, TextInput } from "@mantine/core";
import { useEffect, useRef } from "react";

export const renameFocusDelayMs = 100;

interface RenameWaveformDialogProps {
  opened: boolean;
  text: string;
  onTextChange(text: string): void;
  onRename(): void;
  onClose(): void;
}

export function RenameWaveformDialog({ opened, text, onTextChange, onRename, onClose }: RenameWaveformDialogProps) {
  const field = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!opened) return;
    const timer = setTimeout(() => field.current?.focus(), renameFocusDelayMs);
    return () => clearTimeout(timer);
  }, [opened]);

  return (
    <Modal opened={opened} onClose={onClose} title="Rename waveform">
      <Stack p={20}>
        <TextInput
          ref={field}
          data-autofocus
          placeholder="New name"
          aria-label="New name"
          mb={20}
          value={text}
          onChange={(event) => onTextChange(event.currentTarget.value)}
          onKeyDown={(event) => {
            if (event.key === "Enter") onRename();
          }}
        />
        <Group justify="flex-end" gap={0}>
          <Button mr={10} onClick={onRename}>
            RENAME
          </Button>
          <Button onClick={onClose}>CANCEL</Button>
        </Group>
      </Stack>
    </Modal>
  );
}
