// The page: the header with the toolbar, the settings alert or the tab strip (Library and one tab per open
// card), and the three dialogs that open and close themselves from the store.

import { Alert, AppShell, Center, Tabs } from "@mantine/core";
import { IconX } from "@tabler/icons-react";
import { memo } from "react";
import { CardEditor } from "../CardEditor/CardEditor";
import { ImportDialog } from "../ImportDialog/ImportDialog";
import { LibraryPanel } from "../LibraryPanel/LibraryPanel";
import { OpenProjectDialog } from "../OpenProjectDialog/OpenProjectDialog";
import { PageHeader } from "../PageHeader/PageHeader";
import { StoreCardDialog } from "../StoreCardDialog/StoreCardDialog";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import { logInfo } from "../store/logInfo";
import { type CardTab, cardTab, libraryTab, sameCardTabs, selectActiveTab, selectCardTabs } from "./cardTabs";
import classes from "./MainPage.module.css";
import { useWindowHeight } from "./useWindowHeight";

const headerHeight = 50;
const closeIconAttribute = "data-close-card";

export function MainPage() {
  const height = useWindowHeight();
  const couldNotLoadSettings = useStore((s) => s.couldNotLoadSettings);
  const tabs = useStore(selectCardTabs, sameCardTabs);
  const activeTab = useStore(selectActiveTab);
  if (!height) return null;

  logInfo(`render page: ${couldNotLoadSettings}`);
  return (
    <AppShell padding={0} header={{ height: headerHeight }}>
      <AppShell.Header withBorder={false} p={10}>
        <PageHeader />
      </AppShell.Header>
      <AppShell.Main className={classes.main} px={0} h={height}>
        {couldNotLoadSettings ? <SettingsAlert /> : <CardTabs tabs={tabs} activeTab={activeTab} />}
        <ImportDialog />
        <OpenProjectDialog />
        <StoreCardDialog />
      </AppShell.Main>
    </AppShell>
  );
}

function SettingsAlert() {
  return (
    <Center mt={100} h="100%">
      <Alert variant="light" color="red" title="Error" h={100}>
        Could not load settings. Please check your settings.json file.
      </Alert>
    </Center>
  );
}

function CardTabs({ tabs, activeTab }: { tabs: CardTab[]; activeTab: string }) {
  const { selectCard } = useStoreActions();

  return (
    <Tabs variant="outline" value={activeTab} className={classes.tabs} m={0} p={0}>
      <Tabs.List>
        <Tabs.Tab value={libraryTab} onClick={() => selectCard(-1)}>
          Library
        </Tabs.Tab>
        {tabs.map((tab, index) => (
          <CardTabButton key={tab.id} index={index} cardId={tab.id} tabName={tab.tabName} />
        ))}
      </Tabs.List>
      <Tabs.Panel value={libraryTab} className={classes.panel}>
        <LibraryPanel />
      </Tabs.Panel>
      {tabs.map((tab, index) => (
        <CardPanel key={tab.id} index={index} isShown={activeTab === cardTab(index)} />
      ))}
    </Tabs>
  );
}

interface CardTabButtonProps {
  index: number;
  cardId: number;
  tabName: string;
}

const CardTabButton = memo(function CardTabButton({ index, cardId, tabName }: CardTabButtonProps) {
  const { selectCard, selectClosedCardsTab, closeCard } = useStoreActions();
  return (
    <Tabs.Tab
      value={cardTab(index)}
      onClick={(event) => {
        // The close icon's click reaches the tab after closing the card: it selects the tab's position.
        if ((event.target as Element).closest(`[${closeIconAttribute}]`)) selectClosedCardsTab(index, cardId);
        else selectCard(index, cardId);
      }}
      rightSection={
        <IconX
          size={15}
          className={classes.closeIcon}
          aria-label={`Close ${tabName}`}
          {...{ [closeIconAttribute]: index }}
          onClick={() => closeCard(index, cardId)}
        />
      }
    >
      {tabName}
    </Tabs.Tab>
  );
});

// The editor shows the store's selected card whichever panel it stands in, so only the shown panel holds
// one: a hidden one would only render the same card again, unseen, at every change.
const CardPanel = memo(function CardPanel({ index, isShown }: { index: number; isShown: boolean }) {
  return (
    <Tabs.Panel value={cardTab(index)} className={classes.panel}>
      {isShown && <CardEditor />}
    </Tabs.Panel>
  );
});
