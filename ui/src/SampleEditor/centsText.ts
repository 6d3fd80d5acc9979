// The cents text beside the detune field: one detune step is 1.171875 cents.

const centsPerStep = 1.171875;

/** detune × 1.171875 to three decimals, halves towards positive infinity, in its shortest decimal form. */
export function centsText(detune: number): string {
  // Work in thousandths of a cent, which are whole multiples of 1/8 for whole detunes, so the halves
  // are exact; the small allowance keeps a fraction's float error from rounding a half the wrong way.
  const thousandths = Math.floor(detune * centsPerStep * 1000 + 0.5 + 1e-9);
  const cents = thousandths / 1000;
  const sign = detune > 0 ? "+" : "";
  return `= ${sign}${Object.is(cents, -0) ? 0 : cents} cents`;
}
