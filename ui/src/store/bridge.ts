// Calls into the host over window.shellBridge. The host may define the bridge after the page's first
// calls, so calls made before it exists are held, in order, and tried again every 50 ms.

export interface ShellBridge {
  invoke(command: string, payload: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    shellBridge?: ShellBridge;
  }
}

export type Invoke = (command: string, payload: unknown) => Promise<unknown>;

interface HeldCall {
  command: string;
  payload: unknown;
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

export const bridgeRetryMs = 50;

export function createBridgeCaller(findBridge: () => ShellBridge | undefined): Invoke {
  const held: HeldCall[] = [];
  let retryTimer: ReturnType<typeof setTimeout> | undefined;

  function sendHeld(): void {
    retryTimer = undefined;
    const bridge = findBridge();
    if (!bridge) {
      retryTimer = setTimeout(sendHeld, bridgeRetryMs);
      return;
    }
    for (const call of held.splice(0)) {
      bridge.invoke(call.command, call.payload).then(call.resolve, call.reject);
    }
  }

  return (command, payload) => {
    // Once anything is held, later calls queue behind it so the host sees them in the order made.
    const bridge = held.length === 0 ? findBridge() : undefined;
    if (bridge) return bridge.invoke(command, payload);
    return new Promise((resolve, reject) => {
      held.push({ command, payload, resolve, reject });
      if (retryTimer === undefined) retryTimer = setTimeout(sendHeld, bridgeRetryMs);
    });
  };
}

/** The page's one caller, over the bridge the host puts on the window. */
export const invokeHost: Invoke = createBridgeCaller(() => window.shellBridge);
