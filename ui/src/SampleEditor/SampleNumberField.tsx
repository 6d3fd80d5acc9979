// A number field of the sample editor: shows what the user types until the field loses the focus, hands
// the store every value that is a number (0 for an emptied field), and on leaving clamps to its bounds.
// Memoised, so an edit of one field renders only that field again.

import { NumberInput } from "@mantine/core";
import { memo } from "react";
import { useDraft } from "../store/useDraft";
import { sampleFieldNumber } from "./fieldValue";
import type { SampleSetter } from "./SampleSelect";

interface SampleNumberFieldProps {
  label: string;
  width: number;
  value: number | null;
  min?: number;
  max?: number;
  error?: string | null;
  disabled?: boolean;
  index: number;
  sampleId: number;
  setter: SampleSetter;
}

export const SampleNumberField = memo(function SampleNumberField({
  label,
  width,
  value,
  min,
  max,
  error,
  disabled,
  index,
  sampleId,
  setter,
}: SampleNumberFieldProps) {
  const draft = useDraft<number | string>(value ?? "");
  return (
    <NumberInput
      label={label}
      w={width}
      min={min}
      max={max}
      error={error ?? undefined}
      disabled={disabled}
      value={draft.value}
      // The kit clamps on leaving through onChange, before onBlur: the clamped value goes to the store too.
      onChange={(reported) => {
        draft.edit(reported);
        const sent = sampleFieldNumber(reported);
        if (sent !== undefined) setter(index, sampleId, sent);
      }}
      onBlur={draft.endEdit}
    />
  );
});
