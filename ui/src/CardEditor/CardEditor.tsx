// The editor of the selected card. For now it shows the card's name only.

import { Title } from "@mantine/core";
import { useStore } from "../store/AppStoreContext";

export function CardEditor() {
  const name = useStore((s) => (s.selectedCard ? s.cards[s.selectedCardIndex]?.name : undefined));
  return <Title order={2}>{name}</Title>;
}
