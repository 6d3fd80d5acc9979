import { expect, it } from "vitest";
import { positionText } from "./positionText";

it.each([
  [0, "001"],
  [4, "005"],
  [98, "099"],
  [998, "999"],
  [999, "1000"],
])("row %s shows %s", (index, text) => {
  expect(positionText(index)).toBe(text);
});
