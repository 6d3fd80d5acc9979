// The colour-scheme rule: a stored "light" or "dark" is used, "auto" follows the system, and anything else
// (or nothing stored, or storage that cannot be read) gives dark. The kit's provider applies the same rule
// when it starts; prePaintScript() applies it in the document head before the first paint.

/** The key under which the component kit keeps the preference in local storage. */
export const colorSchemeStorageKey = "mantine-color-scheme-value";

/** The attribute of the root element on which the kit's colour rules select. */
export const colorSchemeAttribute = "data-mantine-color-scheme";

// Self-contained: its source text is copied into the document head.
export function resolveColorScheme(stored: string | null, systemPrefersDark: boolean): "light" | "dark" {
  if (stored === "light" || stored === "dark") return stored;
  if (stored === "auto") return systemPrefersDark ? "dark" : "light";
  return "dark";
}

export function prePaintScript(): string {
  return `(function () {
  var stored = null;
  try { stored = window.localStorage.getItem(${JSON.stringify(colorSchemeStorageKey)}); } catch (error) {}
  var prefersDark = !!(window.matchMedia && window.matchMedia("(prefers-color-scheme: dark)").matches);
  var resolve = ${resolveColorScheme.toString()};
  document.documentElement.setAttribute(${JSON.stringify(colorSchemeAttribute)}, resolve(stored, prefersDark));
})();`;
}
