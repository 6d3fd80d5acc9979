import { describe, expect, it } from "vitest";
import { toolbarButtons, type ToolbarState } from "./toolbarButtons";

const state = (couldNotLoadSettings: boolean, save: boolean, saveAs: boolean, store: boolean): ToolbarState => ({
  couldNotLoadSettings,
  canSaveSelectedCard: save,
  canSaveSelectedCardAs: saveAs,
  canExportSelectedCard: store,
});

// One letter per enabled button in toolbar order (NEW, OPEN, SAVE, SAVE AS…, STORE, IMPORT .BIN), "-" if disabled.
const letters = "NOSATI";
describe("toolbar buttons", () => {
  it.each([
    { title: "settings could not be read", state: state(true, false, false, false), enabled: "------" },
    { title: "no card open, or the Library tab", state: state(false, false, false, false), enabled: "NO---I" },
    { title: "a modified card without errors", state: state(false, true, true, true), enabled: "NOSATI" },
    { title: "an unmodified card without errors", state: state(false, false, true, true), enabled: "NO-ATI" },
    { title: "a modified card with errors", state: state(false, true, true, false), enabled: "NOSA-I" },
    { title: "an unmodified card with errors", state: state(false, false, true, false), enabled: "NO-A-I" },
  ])("$title", ({ state, enabled }) => {
    const shown = toolbarButtons.map((button, i) => (button.isDisabled(state) ? "-" : letters[i])).join("");
    expect(shown).toBe(enabled);
  });

  it("has the six labels in order, SAVE AS with the ellipsis character", () => {
    expect(toolbarButtons.map((b) => b.label)).toEqual([
      "NEW",
      "OPEN",
      "SAVE",
      "SAVE AS\u2026",
      "STORE",
      "IMPORT .BIN",
    ]);
  });
});
