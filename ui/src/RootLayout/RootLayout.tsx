// The frame around the page: the component kit's provider with the theme, dark unless a stored
// preference says otherwise.

import { localStorageColorSchemeManager, MantineProvider } from "@mantine/core";
import type { ReactNode } from "react";
import { colorSchemeStorageKey } from "../colorScheme";
import { theme } from "../theme";

const colorSchemeManager = localStorageColorSchemeManager({ key: colorSchemeStorageKey });

export function RootLayout({ children }: { children: ReactNode }) {
  return (
    <MantineProvider theme={theme} defaultColorScheme="dark" colorSchemeManager={colorSchemeManager}>
      {children}
    </MantineProvider>
  );
}
