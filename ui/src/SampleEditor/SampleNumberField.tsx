// A number field of the sample editor: shows what the user types until the field loses the focus, hands
// the store every value that is a number (0 for an emptied field), and on leaving clamps to its bounds.

import { NumberInput } from "@mantine/core";
import { useDraft } from "../store/useDraft";
import { sampleFieldNumber } from "./fieldValue";

interface SampleNumberFieldProps {
  label: string;
  width: number;
  value: number | null;
  min?: number;
  max?: number;
  error?: string | null;
  disabled?: boolean;
  onValue(value: number): void;
}

export function SampleNumberField({ label, width, value, min, max, error, disabled, onValue }: SampleNumberFieldProps) {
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
        if (sent !== undefined) onValue(sent);
      }}
      onBlur={draft.endEdit}
    />
  );
}
