// The parts of a sample that the waveform view draws in their own styles, and the rule by which a column
// at frame position p passes from one part into the next.

export interface SampleMarks {
  start: number;
  end: number;
  loopStart: number;
  loopEnd: number;
  loopMode: number;
}

export type Section = "beforeStart" | "beforeLoop" | "loop" | "afterLoop" | "afterEnd";

export const forwardLoop = 2;

/**
 * The section after column position p. The tests run in this order, so one column may pass several
 * sections; each passed section is handed to `onLeave` before the next is entered.
 */
export function advanceSection(section: Section, p: number, marks: SampleMarks, onLeave: (left: Section) => void): Section {
  let current = section;
  const enter = (next: Section) => {
    onLeave(current);
    current = next;
  };
  if (current === "beforeStart" && p >= marks.start) enter(marks.loopMode === forwardLoop ? "beforeLoop" : "afterLoop");
  if (current === "beforeLoop" && p >= Math.max(marks.start, marks.loopStart)) enter("loop");
  if (current === "loop" && p >= Math.min(marks.end, marks.loopEnd)) enter("afterLoop");
  if (current === "afterLoop" && p >= marks.end) enter("afterEnd");
  return current;
}
