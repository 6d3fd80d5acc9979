// A row's position as the list shows it: from 1, at least three digits ("001", "1000").

export function positionText(index: number): string {
  return String(index + 1).padStart(3, "0");
}
