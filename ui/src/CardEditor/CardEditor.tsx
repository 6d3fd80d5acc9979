// The editor of the selected card: its name and ID, the keyboard map of the selected waveform, the
// waveform list with NEW and IMPORT, and the waveform details with LOAD SAMPLE.

import { Box, Button, ScrollArea, TextInput, Tooltip } from "@mantine/core";
import { IconDeviceTabletUp, IconPlus } from "@tabler/icons-react";
import { useRef } from "react";
import { KeyboardMap } from "../KeyboardMap/KeyboardMap";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import { useDraft } from "../store/useDraft";
import { WaveformDetails } from "../WaveformDetails/WaveformDetails";
import { WaveformList } from "../WaveformList/WaveformList";
import { CardIdField } from "./CardIdField";
import classes from "./CardEditor.module.css";
import { selectCardSummary, selectSelectedWaveform } from "./cardSelection";
import { usePaneHeight } from "./usePaneHeight";

const reservedIdError = "Card ID is reserved";

export function CardEditor() {
  const listPane = useRef<HTMLDivElement>(null);
  const paneHeight = usePaneHeight(listPane);
  return (
    <div className={classes.editor}>
      <div className={classes.topRow}>
        <CardFields />
        <div className={classes.keyboardBox}>
          <KeyboardMap />
        </div>
      </div>
      <div className={classes.bottomRow}>
        <div className={classes.leftColumn}>
          <div ref={listPane} className={classes.listPane}>
            <ScrollArea w={330} h={paneHeight} type="always" className={classes.listScroll}>
              <WaveformList />
            </ScrollArea>
          </div>
          <WaveformButtons />
        </div>
        <div className={classes.rightColumn}>
          <ScrollArea h={paneHeight} className={classes.detailsScroll}>
            <WaveformDetails />
          </ScrollArea>
          <LoadSampleBar />
        </div>
      </div>
    </div>
  );
}

function CardFields() {
  const card = useStore(selectCardSummary);
  const isReserved = useStore((s) => s.isSelectedCardIDReserved);
  const { setCardName, setCardID } = useStoreActions();
  const name = useDraft(card?.name ?? "");
  // The store words the error; a reserved ID without its words still shows the reserved text.
  const idError = card?.idError ?? (isReserved ? reservedIdError : null);
  return (
    <>
      <TextInput
        label="Name"
        w={200}
        value={name.value}
        onChange={(event) => {
          const text = event.currentTarget.value;
          name.edit(text);
          if (card) setCardName(card.id, text);
        }}
        onBlur={name.endEdit}
      />
      <CardIdField
        key={card?.id}
        value={card?.ID ?? 0}
        error={idError}
        onValue={(value) => card && setCardID(card.id, value)}
      />
    </>
  );
}

function WaveformButtons() {
  const cardId = useStore((s) => s.selectedCard?.id);
  const { newWaveform, loadWaveform } = useStoreActions();
  const buttons = [
    { label: "NEW", icon: IconPlus, tooltip: "Create a new waveform", act: newWaveform },
    { label: "IMPORT", icon: IconDeviceTabletUp, tooltip: "Import waveforms from a SF2 file", act: loadWaveform },
  ];
  return (
    <div className={classes.buttonBar}>
      {buttons.map(({ label, icon: ButtonIcon, tooltip, act }) => (
        <Box key={label} className={classes.buttonBox}>
          <Tooltip label={tooltip} offset={0}>
            <Button
              w={120}
              className={classes.barButton}
              leftSection={<ButtonIcon size={18} />}
              onClick={() => cardId !== undefined && act(cardId)}
            >
              {label}
            </Button>
          </Tooltip>
        </Box>
      ))}
    </div>
  );
}

function LoadSampleBar() {
  const cardId = useStore((s) => s.selectedCard?.id);
  const waveformId = useStore((s) => selectSelectedWaveform(s)?.id);
  const { loadSample } = useStoreActions();
  return (
    <div className={classes.loadBar}>
      {cardId !== undefined && waveformId !== undefined && (
        <Button w={148} className={classes.loadButton} leftSection={<IconPlus size={18} />} onClick={() => loadSample(cardId, waveformId)}>
          LOAD SAMPLE
        </Button>
      )}
    </div>
  );
}
