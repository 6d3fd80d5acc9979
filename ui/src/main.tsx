// The page's entry: style sheets in their order (the kit's, the global rules, then the components'), the
// store, and the page inside its layout.

import "@mantine/core/styles.css";
import "./global.css";
import { createRoot } from "react-dom/client";
import { MainPage } from "./MainPage/MainPage";
import { RootLayout } from "./RootLayout/RootLayout";

async function start(): Promise<void> {
  // The stand-in host serves canned snapshots under `npm run dev` only; the build leaves it out.
  if (import.meta.env.DEV && !window.shellBridge) {
    const { installMockBridge } = await import("./dev/mockBridge");
    installMockBridge(window);
  }
  const root = document.getElementById("root");
  if (!root) return;
  createRoot(root).render(
    <RootLayout>
      <MainPage />
    </RootLayout>,
  );
}

void start();
