// A number field of the sample editor: shows what the user types until the field loses the focus, hands
// the store every value that is a number (0 for an emptied field), and on leaving clamps to its bounds.
// Memoised, so an edit of one field renders only that field again; while a draft is shown, the store's
// answer to it does not render the kit's input again either.

import { NumberInput } from "@mantine/core";
import { memo, useCallback } from "react";
import { useDraft } from "../store/useDraft";
import { sampleFieldNumber } from "./fieldValue";
import type { SampleSetter } from "./SampleSelect";

interface FieldLook {
  label: string;
  width: number;
  min?: number;
  max?: number;
  error?: string | null;
  disabled?: boolean;
}

interface SampleNumberFieldProps extends FieldLook {
  value: number | null;
  index: number;
  sampleId: number;
  setter: SampleSetter;
}

export const SampleNumberField = memo(function SampleNumberField({
  value,
  index,
  sampleId,
  setter,
  ...look
}: SampleNumberFieldProps) {
  const { value: shown, edit, endEdit } = useDraft<number | string>(value ?? "");
  const onChange = useCallback(
    (reported: number | string) => {
      edit(reported);
      const sent = sampleFieldNumber(reported);
      if (sent !== undefined) setter(index, sampleId, sent);
    },
    [edit, index, sampleId, setter],
  );
  return <NumberField {...look} value={shown} onChange={onChange} onBlur={endEdit} />;
});

interface NumberFieldProps extends FieldLook {
  value: number | string;
  onChange(reported: number | string): void;
  onBlur(): void;
}

const NumberField = memo(function NumberField({ label, width, min, max, error, disabled, value, onChange, onBlur }: NumberFieldProps) {
  return (
    <NumberInput
      label={label}
      w={width}
      min={min}
      max={max}
      error={error ?? undefined}
      disabled={disabled}
      value={value}
      // The kit clamps on leaving through onChange, before onBlur: the clamped value goes to the store too.
      onChange={onChange}
      onBlur={onBlur}
    />
  );
});
