// A field's local draft: while the user types, the field shows what was typed (the store's answer arrives
// later); once the field loses the focus it shows the store's value again.
//
//   const name = useDraft(card.name);
//   <TextInput value={name.value} onChange={(e) => { name.edit(e.currentTarget.value); setCardName(...); }}
//              onBlur={name.endEdit} />

import { useCallback, useState } from "react";

export interface Draft<T> {
  value: T;
  edit(value: T): void;
  endEdit(): void;
}

export function useDraft<T>(storeValue: T): Draft<T> {
  const [draft, setDraft] = useState<{ value: T } | null>(null);
  const edit = useCallback((value: T) => setDraft({ value }), []);
  const endEdit = useCallback(() => setDraft(null), []);
  return { value: draft ? draft.value : storeValue, edit, endEdit };
}
