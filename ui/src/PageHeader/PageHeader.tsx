// The header's content: the toolbar and nothing else.

import { Toolbar } from "../Toolbar/Toolbar";

export function PageHeader() {
  return <Toolbar />;
}
