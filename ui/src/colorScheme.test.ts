import { describe, expect, it } from "vitest";
import { colorSchemeAttribute, prePaintScript, resolveColorScheme } from "./colorScheme";

const cases = [
  { stored: "light", systemDark: true, scheme: "light" },
  { stored: "dark", systemDark: false, scheme: "dark" },
  { stored: "auto", systemDark: true, scheme: "dark" },
  { stored: "auto", systemDark: false, scheme: "light" },
  { stored: null, systemDark: false, scheme: "dark" },
  { stored: "", systemDark: false, scheme: "dark" },
  { stored: "Light", systemDark: false, scheme: "dark" },
  { stored: '"light"', systemDark: false, scheme: "dark" },
  { stored: "blue", systemDark: false, scheme: "dark" },
] as const;

describe("resolveColorScheme", () => {
  it.each(cases)("stored $stored, system dark $systemDark: $scheme", ({ stored, systemDark, scheme }) => {
    expect(resolveColorScheme(stored, systemDark)).toBe(scheme);
  });
});

describe("prePaintScript", () => {
  function runScript(getItem: () => string | null, systemDark: boolean | undefined): string | undefined {
    const attributes: Record<string, string> = {};
    const window = {
      localStorage: { getItem },
      matchMedia: systemDark === undefined ? undefined : () => ({ matches: systemDark }),
    };
    const document = { documentElement: { setAttribute: (n: string, v: string) => (attributes[n] = v) } };
    new Function("window", "document", prePaintScript())(window, document);
    return attributes[colorSchemeAttribute];
  }

  it.each(cases)("stored $stored, system dark $systemDark: $scheme", ({ stored, systemDark, scheme }) => {
    expect(runScript(() => stored, systemDark)).toBe(scheme);
  });

  it("counts a storage that cannot be read as nothing stored", () => {
    const failing = () => {
      throw new Error("storage disabled");
    };
    expect(runScript(failing, false)).toBe("dark");
  });

  it("works without matchMedia", () => {
    expect(runScript(() => "auto", undefined)).toBe("light");
  });
});
