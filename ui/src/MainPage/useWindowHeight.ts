// The window's inner height in CSS pixels: undefined until measured right after mounting (before the first
// paint), then again on every resize of the window.

import { useLayoutEffect, useState } from "react";

export function useWindowHeight(): number | undefined {
  const [height, setHeight] = useState<number>();
  useLayoutEffect(() => {
    const measure = () => setHeight(window.innerHeight);
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, []);
  return height;
}
