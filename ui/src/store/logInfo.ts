// Writes an info line to the program's log through the host. Nobody waits for it, and a failure to log
// changes nothing on screen.

import { invokeHost } from "./bridge";

const infoLevel = 3;

export function logInfo(message: string, location?: string): void {
  const payload = location === undefined ? { level: infoLevel, message } : { level: infoLevel, message, location };
  invokeHost("log|info", payload).catch(() => undefined);
}
