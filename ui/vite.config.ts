// Builds the page into dist/ (index.html and assets/ under the origin's root), which the host embeds.

import react from "@vitejs/plugin-react";
import type { Plugin } from "vite";
import { defineConfig } from "vitest/config";
import { prePaintScript } from "./src/colorScheme";

// Puts the colour-scheme step into the document head, where it runs before the first paint.
function colorSchemeBeforePaint(): Plugin {
  return {
    name: "color-scheme-before-paint",
    transformIndexHtml: (html) => html.replace("<!-- colour-scheme -->", `<script>${prePaintScript()}</script>`),
  };
}

export default defineConfig({
  base: "/",
  plugins: [react(), colorSchemeBeforePaint()],
  build: { outDir: "dist", emptyOutDir: true, assetsDir: "assets" },
  test: { environment: "node", include: ["src/**/*.test.ts"] },
});
