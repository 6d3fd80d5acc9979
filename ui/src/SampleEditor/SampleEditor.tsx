// The fields of the selected sample: its drawing, source, rate, keys, detune, positions and loop mode,
// and DELETE SAMPLE. Every edit is one store command with the sample's index and id. The parts are
// memoised on plain values, so an edit renders again only the parts that show what it changed.

import { Button, Group, NumberInput, Stack, Text, TextInput } from "@mantine/core";
import { IconTrash } from "@tabler/icons-react";
import { memo } from "react";
import { useStoreActions } from "../store/AppStoreContext";
import type { SampleView } from "../store/snapshot";
import { keyOptions } from "../WaveformDetails/noteNames";
import { WaveformView } from "../WaveformView/WaveformView";
import { centsText } from "./centsText";
import classes from "./SampleEditor.module.css";
import { SampleNumberField } from "./SampleNumberField";
import { SampleSelect } from "./SampleSelect";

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
  const frames = sample.frameCount;
  // Start and loop start lie on a frame; end and loop end may also lie just past the last one.
  const lastFrame = Math.max(0, frames - 1);
  const loopDisabled = sample.loopMode === noLoop;
  const target = { index: i, sampleId: sample.id };
  // The number fields are keyed by the sample, so a draft never carries over to another sample; the view
  // is not, so it keeps its answers from the store.
  const fieldKey = (name: string) => `${sample.id}:${name}`;

  return (
    <Stack gap={16} align="stretch">
      <WaveformView
        sampleId={sample.id}
        frameCount={frames}
        start={sample.start}
        end={sample.end}
        loopStart={sample.loopStart}
        loopEnd={sample.loopEnd}
        loopMode={sample.loopMode}
      />
      <SourceField text={sample.sourceLabel} />
      <Group align="stretch" className={classes.fieldRow}>
        <RateField rate={sample.rate} />
        <SampleSelect label="Key" data={keyOptions} value={sample.key} setter={actions.setSampleKey} {...target} />
        <SampleSelect label="High Key" data={keyOptions} value={sample.highKey} setter={actions.setSampleHighKey} {...target} />
        <SampleNumberField
          key={fieldKey("detune")}
          label="Detune"
          width={90}
          min={-detuneRange}
          max={detuneRange}
          value={sample.detune}
          setter={actions.setSampleDetune}
          {...target}
        />
        <CentsText detune={sample.detune} />
      </Group>
      <Group align="stretch" className={classes.fieldRow}>
        <SampleNumberField
          key={fieldKey("start")}
          label="Start"
          width={150}
          min={0}
          max={lastFrame}
          value={sample.start}
          error={sample.startError}
          setter={actions.setSampleStart}
          {...target}
        />
        <SampleNumberField
          key={fieldKey("end")}
          label="End"
          width={150}
          min={0}
          max={frames}
          value={sample.end}
          error={sample.endError}
          setter={actions.setSampleEnd}
          {...target}
        />
        <SampleNumberField
          key={fieldKey("loopStart")}
          label="Loop Start"
          width={150}
          min={0}
          max={lastFrame}
          value={sample.loopStart}
          error={sample.loopStartError}
          disabled={loopDisabled}
          setter={actions.setSampleLoopStart}
          {...target}
        />
        <SampleNumberField
          key={fieldKey("loopEnd")}
          label="Loop End"
          width={150}
          min={0}
          max={frames}
          value={sample.loopEnd}
          error={sample.loopEndError}
          disabled={loopDisabled}
          setter={actions.setSampleLoopEnd}
          {...target}
        />
        <SampleSelect label="Loop Mode" data={loopModeOptions} value={sample.loopMode} setter={actions.setSampleLoopMode} {...target} />
      </Group>
      <DeleteSampleButton {...target} onDelete={actions.deleteSample} />
    </Stack>
  );
}

const SourceField = memo(function SourceField({ text }: { text: string }) {
  return <TextInput label="Source" readOnly value={text} />;
});

const RateField = memo(function RateField({ rate }: { rate: number | null }) {
  return <NumberInput label="Sample rate" w={150} readOnly hideControls value={rate === null ? "" : Math.round(rate)} />;
});

const CentsText = memo(function CentsText({ detune }: { detune: number | null }) {
  return <Text className={classes.cents}>{centsText(detune ?? 0)}</Text>;
});

interface DeleteSampleButtonProps {
  index: number;
  sampleId: number;
  onDelete(index: number, sampleId: number): void;
}

const DeleteSampleButton = memo(function DeleteSampleButton({ index, sampleId, onDelete }: DeleteSampleButtonProps) {
  return (
    <Button mt={21} w={160} leftSection={<IconTrash size={18} />} onClick={() => onDelete(index, sampleId)}>
      DELETE SAMPLE
    </Button>
  );
});
