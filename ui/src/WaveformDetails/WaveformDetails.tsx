// The right pane of the card editor: the selected waveform's error, the editor of its selected sample,
// and the list of its samples, one row per key zone.

import { Box, Divider, Stack, Title } from "@mantine/core";
import { useCallback, useRef } from "react";
import { selectSelectedWaveform } from "../CardEditor/cardSelection";
import { SampleEditor } from "../SampleEditor/SampleEditor";
import { useStore, useStoreActions } from "../store/AppStoreContext";
import type { Snapshot } from "../store/snapshot";
import classes from "./WaveformDetails.module.css";
import { ZoneList } from "./ZoneList";

const selectSampleIndex = (s: Snapshot) => s.selectedSampleIndex;

export function WaveformDetails() {
  const waveform = useStore(selectSelectedWaveform);
  const selectedIndex = useStore(selectSampleIndex);
  const { selectSample } = useStoreActions();
  const samples = waveform?.samples;
  const latestSamples = useRef(samples);
  latestSamples.current = samples;
  const onSelect = useCallback(
    (index: number) => selectSample(index, latestSamples.current?.[index]?.id),
    [selectSample],
  );

  if (!waveform || !samples) return null;
  const selected = samples[selectedIndex];
  return (
    <Stack gap={0} align="stretch" className={classes.details}>
      {waveform.hasError && <Box className={classes.errorBar}>{waveform.errorMessage}</Box>}
      {samples.length > 0 && (
        <Stack gap={0} p={16} align="stretch">
          {selected && <SampleEditor sample={selected} i={selectedIndex} />}
          <Divider my={30} />
          <Title order={2}>Samples</Title>
          <ZoneList samples={samples} selectedIndex={selectedIndex} onSelect={onSelect} />
        </Stack>
      )}
    </Stack>
  );
}
