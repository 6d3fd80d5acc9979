// A select of the sample editor (key, top key, loop mode): hands the chosen value to the store as a whole
// number. Memoised, so its 128 options are not built again on every edit of another field.

import { NativeSelect } from "@mantine/core";
import { memo } from "react";

export type SampleSetter = (index: number, sampleId: number, value: number) => void;

interface SampleSelectProps {
  label: string;
  data: ReadonlyArray<{ value: string; label: string }>;
  value: number | null;
  index: number;
  sampleId: number;
  setter: SampleSetter;
}

export const SampleSelect = memo(function SampleSelect({ label, data, value, index, sampleId, setter }: SampleSelectProps) {
  return (
    <NativeSelect
      label={label}
      w={150}
      data={data as Array<{ value: string; label: string }>}
      value={value === null ? "" : String(value)}
      onChange={(event) => setter(index, sampleId, parseInt(event.currentTarget.value, 10))}
    />
  );
});
