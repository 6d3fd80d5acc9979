// The card's ID field: shows what the user types until it loses the focus, and hands the store only
// numbers, or "" for an emptied field (the store makes it 0); text that is not a number yet sends nothing.

import { NumberInput } from "@mantine/core";
import { readFieldValue } from "../SampleEditor/fieldValue";
import { useDraft } from "../store/useDraft";

interface CardIdFieldProps {
  value: number;
  error: string | null;
  onValue(value: number | string): void;
}

export function CardIdField({ value, error, onValue }: CardIdFieldProps) {
  const draft = useDraft<number | string>(value);
  return (
    <NumberInput
      label="ID"
      w={200}
      value={draft.value}
      error={error ?? undefined}
      onChange={(reported) => {
        draft.edit(reported);
        const field = readFieldValue(reported);
        if (field.kind === "number") onValue(field.value);
        else if (field.kind === "empty") onValue("");
      }}
      onBlur={draft.endEdit}
    />
  );
}
