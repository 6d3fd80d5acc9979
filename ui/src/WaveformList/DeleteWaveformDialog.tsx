// The "Delete waveform" dialog: asks before the selected waveform is deleted.

import { Button, Group, Modal, Stack, Text } from "@mantine/core";

interface DeleteWaveformDialogProps {
  opened: boolean;
  onDelete(): void;
  onClose(): void;
}

export function DeleteWaveformDialog({ opened, onDelete, onClose }: DeleteWaveformDialogProps) {
  return (
    <Modal opened={opened} onClose={onClose} title="Delete waveform">
      <Stack p={20} gap={0}>
        <Text mb={20}>Are you sure you want to delete this waveform?</Text>
        <Group justify="flex-end" gap={0}>
          <Button mr={10} onClick={onDelete}>
            DELETE
          </Button>
          <Button onClick={onClose}>CANCEL</Button>
        </Group>
      </Stack>
    </Modal>
  );
}
