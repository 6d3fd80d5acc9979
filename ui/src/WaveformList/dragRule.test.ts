import { describe, expect, it } from "vitest";
import { noDrag, pressRow, releaseElsewhere, releaseOnRow } from "./dragRule";

describe("drag rule", () => {
  it("a press selects the row and starts the drag from it", () => {
    expect(pressRow(3)).toEqual({ source: 3, select: 3 });
  });

  it.each([
    ["row 4 onto row 1 lands after row 1", 4, 1, { from: 4, to: 2 }],
    ["row 1 onto row 4 lands after row 4", 1, 4, { from: 1, to: 4 }],
    ["a click is a drag onto itself", 2, 2, { from: 2, to: 2 }],
    ["the first row below the second", 0, 1, { from: 0, to: 1 }],
    ["onto the first row lands second", 3, 0, { from: 3, to: 1 }],
  ])("%s", (_, source, row, move) => {
    expect(releaseOnRow(source, row)).toEqual({ source: noDrag, move });
  });

  it("a release on a row without a drag moves nothing", () => {
    expect(releaseOnRow(noDrag, 1)).toEqual({ source: noDrag });
  });

  it("a release elsewhere ends the drag, so a later release on a row moves nothing", () => {
    const afterOutside = releaseElsewhere();
    expect(afterOutside.source).toBe(noDrag);
    expect(releaseOnRow(afterOutside.source, 1).move).toBeUndefined();
  });
});
