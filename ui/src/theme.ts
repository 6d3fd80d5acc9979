// The one theme every screen inherits, and the three named colours of sample zones and selections.

import { ActionIcon, Button, createTheme, Text, Title, Tooltip } from "@mantine/core";

/** The selected zone; also the accent of selections, check boxes and busy indicators. */
export const vorpedColor = "#571eae";
/** A zone that is not selected, at an even position. */
export const vorpedBlue = "#1e63ae";
/** A zone that is not selected, at an odd position. */
export const vorpedGreen = "#AE661E";

const fontFamily = "Rubik, sans-serif";

export const theme = createTheme({
  fontFamily,
  headings: {
    fontFamily,
    sizes: {
      h1: { fontWeight: "500" },
      h2: { fontSize: "0.9rem", fontWeight: "600", lineHeight: "1.3" },
      h3: { fontSize: "0.7rem" },
    },
  },
  components: {
    Title: Title.extend({ styles: { root: { color: "#fff", padding: 10 } } }),
    Text: Text.extend({ defaultProps: { size: "0.9rem" } }),
    ActionIcon: ActionIcon.extend({ defaultProps: { variant: "filled", color: "#444", size: 35 } }),
    Button: Button.extend({
      defaultProps: { variant: "filled", color: "#444", size: "xs" },
      styles: {
        root: { paddingTop: 10, paddingBottom: 10, paddingLeft: 20, paddingRight: 20 },
        // The kit clips the label to the 10 px left inside the padding, and a wider fallback typeface to
        // the padding; the label may use the whole button.
        label: { fontSize: "0.7rem", fontWeight: 600, overflow: "visible" },
      },
    }),
    Tooltip: Tooltip.extend({ defaultProps: { color: "black", position: "bottom" } }),
  },
});
