#!/usr/bin/python3
"""Bridge round-trip benchmark: the real editor, started by WebKitWebDriver under Xvfb as the end-to-end
tests start it, times in its page sequential calls of a small granted command (`paths|join` of two names),
each from the call to its answer, after a warm-up. The baseline, timed the same way in the same page, is a
GET of the page's own index.html over the same scheme: the transport without the check and the command.
Prints the median and the 95th percentile of both, and, since the engine's clock has 1 ms steps, the median
per call of batches of ten calls.

    bench/bridge_round_trip.py BUILD_DIR [--calls N]     (a build with the editor)
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WARM_UP = 30
BATCH = 10

# Times `count` sequential calls of one kind; resolves with each call's milliseconds and each batch's.
TIMING_SCRIPT = """
const [kind, count, warmUp, batch, done] = arguments;
const calls = {
  bridge: (i) => window.shellBridge.invoke("paths|join", {paths: ["/tmp", "name" + i]}),
  fetch: () => fetch(location.origin + "/index.html").then((response) => response.text()),
};
(async () => {
  const call = calls[kind];
  for (let i = 0; i < warmUp; i++) await call(i);
  const times = [];
  const batches = [];
  let batchStart = performance.now();
  for (let i = 0; i < count; i++) {
    const before = performance.now();
    await call(i);
    const after = performance.now();
    times.push(after - before);
    if ((i + 1) % batch === 0) {
      batches.push(after - batchStart);
      batchStart = after;
    }
  }
  done({times, batches});
})().catch((error) => done({error: String(error)}));
"""


def summary(name, timing):
    if "error" in timing:
        sys.exit(f"{name} failed: {timing['error']}")
    times = sorted(timing["times"])
    p95 = times[int(0.95 * (len(times) - 1))]
    per_call = statistics.median(timing["batches"]) / BATCH
    print(f"  {name}: median {statistics.median(times):.1f} ms, 95th percentile {p95:.1f} ms, "
          f"median per call in batches of {BATCH}: {per_call:.2f} ms")
    return per_call


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-bench")
    parser.add_argument("--calls", type=int, default=300)
    args = parser.parse_args()
    if args.calls < BATCH:
        parser.error(f"--calls must be at least {BATCH}")
    program = os.path.join(os.path.abspath(args.build), "vorp-card-editor")
    if not os.path.exists(program):
        sys.exit(f"no editor at {program}: build it first")
    # The harness reads the program's path when it is imported.
    os.environ["VORP_PROGRAM"] = program
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    from harness import Display, Editor, Profile

    root = tempfile.mkdtemp(prefix="vorp-bench-")
    display = Display()
    editor = None
    try:
        editor = Editor(Profile(root), display, root, "bridge-round-trip")
        joined = editor.invoke("paths|join", {"paths": ["/tmp", "name"]})
        if joined != {"ok": True, "value": "/tmp/name"}:
            sys.exit(f"paths|join answered {joined!r}")
        editor.driver.set_script_timeout(300)
        bridge = editor.driver.execute_async_script(TIMING_SCRIPT, "bridge", args.calls, WARM_UP, BATCH)
        baseline = editor.driver.execute_async_script(TIMING_SCRIPT, "fetch", args.calls, WARM_UP, BATCH)
    finally:
        if editor:
            editor.stop()
        display.stop()
        shutil.rmtree(root, ignore_errors=True)
    print(f"bridge round trip, {args.calls} sequential calls after {WARM_UP} to warm up:")
    bridge_call = summary("paths|join through window.shellBridge", bridge)
    baseline_call = summary("GET of index.html over the same scheme (baseline)", baseline)
    print(f"ratio per call {bridge_call / baseline_call:.2f}")


if __name__ == "__main__":
    main()
