// The height of an element in CSS pixels, 0 until measured: measured right after mounting (before the first
// paint, so the table shows at once) and again whenever the element's size changes.

import { useLayoutEffect, useRef, useState } from "react";

export function useBoxHeight<T extends HTMLElement>() {
  const ref = useRef<T>(null);
  const [height, setHeight] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    setHeight(element.getBoundingClientRect().height);
    const observer = new ResizeObserver(([entry]) => entry && setHeight(entry.contentRect.height));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, height };
}
