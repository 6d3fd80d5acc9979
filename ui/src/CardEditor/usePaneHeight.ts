// The height of the card editor's panes: the list pane's box measured every 100 ms, and back to 100 on
// every resize of the window so that the box can shrink before it is measured again. A hidden editor
// measures 0; once shown, the next tick gives its real height.

import { type RefObject, useEffect, useState } from "react";

const startHeight = 100;
const measureEveryMs = 100;

export function usePaneHeight(paneBox: RefObject<HTMLElement | null>): number {
  const [height, setHeight] = useState(startHeight);
  useEffect(() => {
    setHeight(startHeight);
    const timer = setInterval(() => {
      if (paneBox.current) setHeight(paneBox.current.getBoundingClientRect().height);
    }, measureEveryMs);
    const reset = () => setHeight(startHeight);
    window.addEventListener("resize", reset);
    return () => {
      clearInterval(timer);
      window.removeEventListener("resize", reset);
    };
  }, [paneBox]);
  return height;
}
