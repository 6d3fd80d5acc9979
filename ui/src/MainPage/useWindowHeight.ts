// The window's inner height in CSS pixels: undefined until measured right after mounting, then again on
// every resize of the window.

import { useEffect, useState } from "react";

export function useWindowHeight(): number | undefined {
  const [height, setHeight] = useState<number>();
  useEffect(() => {
    const measure = () => setHeight(window.innerHeight);
    measure();
    window.addEventListener("resize", measure);
    return () => window.removeEventListener("resize", measure);
  }, []);
  return height;
}
