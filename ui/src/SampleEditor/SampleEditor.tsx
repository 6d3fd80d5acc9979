// The fields of the selected sample: its drawing, source, rate, keys, detune, positions and loop mode,
// and DELETE SAMPLE. Every edit is one store command with the sample's index and id.

import { Button, Group, NativeSelect, NumberInput, Stack, Text, TextInput } from "@mantine/core";
import { IconTrash } from "@tabler/icons-react";
import { useStoreActions } from "../store/AppStoreContext";
import type { SampleView } from "../store/snapshot";
import { keyOptions } from "../WaveformDetails/noteNames";
import { WaveformView } from "../WaveformView/WaveformView";
import { centsText } from "./centsText";
import classes from "./SampleEditor.module.css";
import { SampleNumberField } from "./SampleNumberField";

const loopModeOptions = [
  { value: "0", label: "None" },
  { value: "2", label: "Forward" },
];
const noLoop = 0;
const detuneRange = 127;

interface SampleEditorProps {
  sample: SampleView;
  i: number;
}

export function SampleEditor({ sample, i }: SampleEditorProps) {
  const actions = useStoreActions();
  const id = sample.id;
  const frames = sample.frameCount;
  // Start and loop start lie on a frame; end and loop end may also lie just past the last one.
  const lastFrame = Math.max(0, frames - 1);
  const loopDisabled = sample.loopMode === noLoop;
  const send = (action: (index: number, sampleId: number, value: number) => void) => (value: number) =>
    action(i, id, value);
  const selectValue = (value: number | null) => (value === null ? "" : String(value));
  // The number fields are keyed by the sample, so a draft never carries over to another sample; the view
  // is not, so it keeps its answers from the store.

  return (
    <Stack gap={16} align="stretch">
      <WaveformView sample={sample} />
      <TextInput label="Source" readOnly value={sample.sourceLabel} />
      <Group align="stretch" className={classes.fieldRow}>
        <NumberInput label="Sample rate" w={150} readOnly hideControls value={sample.rate === null ? "" : Math.round(sample.rate)} />
        <NativeSelect
          label="Key"
          w={150}
          data={keyOptions}
          value={selectValue(sample.key)}
          onChange={(event) => actions.setSampleKey(i, id, parseInt(event.currentTarget.value, 10))}
        />
        <NativeSelect
          label="High Key"
          w={150}
          data={keyOptions}
          value={selectValue(sample.highKey)}
          onChange={(event) => actions.setSampleHighKey(i, id, parseInt(event.currentTarget.value, 10))}
        />
        <SampleNumberField
          key={`${id}:Detune`}
          label="Detune"
          width={90}
          min={-detuneRange}
          max={detuneRange}
          value={sample.detune}
          onValue={send(actions.setSampleDetune)}
        />
        <Text className={classes.cents}>{centsText(sample.detune ?? 0)}</Text>
      </Group>
      <Group align="stretch" className={classes.fieldRow}>
        <SampleNumberField
          key={`${id}:Start`}
          label="Start"
          width={150}
          min={0}
          max={lastFrame}
          value={sample.start}
          error={sample.startError}
          onValue={send(actions.setSampleStart)}
        />
        <SampleNumberField
          key={`${id}:End`}
          label="End"
          width={150}
          min={0}
          max={frames}
          value={sample.end}
          error={sample.endError}
          onValue={send(actions.setSampleEnd)}
        />
        <SampleNumberField
          key={`${id}:Loop Start`}
          label="Loop Start"
          width={150}
          min={0}
          max={lastFrame}
          value={sample.loopStart}
          error={sample.loopStartError}
          disabled={loopDisabled}
          onValue={send(actions.setSampleLoopStart)}
        />
        <SampleNumberField
          key={`${id}:Loop End`}
          label="Loop End"
          width={150}
          min={0}
          max={frames}
          value={sample.loopEnd}
          error={sample.loopEndError}
          disabled={loopDisabled}
          onValue={send(actions.setSampleLoopEnd)}
        />
        <NativeSelect
          label="Loop Mode"
          w={150}
          data={loopModeOptions}
          value={selectValue(sample.loopMode)}
          onChange={(event) => actions.setSampleLoopMode(i, id, parseInt(event.currentTarget.value, 10))}
        />
      </Group>
      <Button mt={21} w={160} leftSection={<IconTrash size={18} />} onClick={() => actions.deleteSample(i, id)}>
        DELETE SAMPLE
      </Button>
    </Stack>
  );
}
