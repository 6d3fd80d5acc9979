// A modal dialog open exactly while a store flag is set. The user cannot close it: no close button, and
// Escape and clicks outside are ignored.

import { Box, Modal } from "@mantine/core";
import { BusyMessage } from "./BusyMessage";

interface BusyDialogProps {
  opened: boolean;
  title: string;
  text: string;
}

const ignoreClose = () => undefined;

export function BusyDialog({ opened, title, text }: BusyDialogProps) {
  return (
    <Modal
      opened={opened}
      onClose={ignoreClose}
      title={title}
      size="xl"
      withCloseButton={false}
      closeOnEscape={false}
      closeOnClickOutside={false}
    >
      <Box m={30}>
        <BusyMessage text={text} />
      </Box>
    </Modal>
  );
}
