#!/usr/bin/python3
"""Keystroke benchmark: the real editor, started by WebKitWebDriver under Xvfb as the end-to-end tests start
it, opens a project whose one waveform holds 100, 1,000, 5,000 and 20,000 samples, and takes arrow keys (up,
then down) in the sample editor's Detune field. Each key is timed in the page from its keydown to the painted
frame that shows the store's new value (the cents text): the task after the rendering of the frame that holds
the new text. The floor is the same key, timed the same way, on a trivial page shown by the same host in the
same engine (bench/keystroke_floor); beside it the same page's second field, whose text shows the value only
once a store command and the store's update have made the round trip the editor's field makes. Printed per
size: median and 95th percentile, their ratios to the 100-sample figures (goal 1.3) and to the floor (goal
1.5), and the largest update a key brought (goal 2 KB); and where the time goes: the key to the store's update
arriving, and to the page's new text. Then a burst of 1,000 createNewCard sent at once: the time until the page
shows the thousand tabs, the last one active, and after it a click on the Library tab and on a card's tab,
each to its painted frame, against the same click on the floor page's button.

    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-bench
    /usr/bin/python3 bench/keystroke.py build-bench [--keys N] [--sizes 100,1000]
"""

import argparse
import json
import math
import os
import shutil
import statistics
import struct
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WARM_UP = 20
SIZE_GOAL = 1.3
FLOOR_GOAL = 1.5
BYTES_GOAL = 2048
FRAMES = 2000
OPEN_WAIT = 600
MAX_RETRIES = 50

# afterPaint(f) calls f once the frame that shows a change made just now has been painted (the task after that
# frame's rendering): that is the frame being drawn when the change came from one of its animation callbacks (as
# the page's renders do), else the next one. A loop of animation callbacks, started first in each frame, marks
# the frames being drawn. Each message channel is closed once its message came: the engine keeps a channel
# that stays open for good, and about a thousand of them slowed every frame and then ran its web process away
# (gigabytes within a minute), the trivial page's as much as the editor's.
AFTER_PAINT = """
const frame = {drawing: false, watching: true};
const nextTask = (f) => {
  const channel = new MessageChannel();
  channel.port1.onmessage = () => { channel.port1.close(); f(); };
  channel.port2.postMessage(null);
};
const markFrame = () => {
  if (!frame.watching) return;
  frame.drawing = true;
  nextTask(() => { frame.drawing = false; });
  requestAnimationFrame(markFrame);
};
requestAnimationFrame(markFrame);
const afterPaint = (f) => {
  const painted = () => nextTask(() => { frame.watching = false; f(); });
  if (frame.drawing) painted(); else requestAnimationFrame(painted);
};
"""

# Arms the timing of the next key in the field, and counts the bytes of the store's updates until it is shown.
ARM_SCRIPT = AFTER_PAINT + """
const [fieldPath, textPath] = arguments;
const find = (path) => {
  const found = document.evaluate(path, document, null, XPathResult.ORDERED_NODE_SNAPSHOT_TYPE, null);
  for (let i = 0; i < found.snapshotLength; i++) if (found.snapshotItem(i).offsetParent) return found.snapshotItem(i);
  return null;
};
const field = find(fieldPath), text = find(textPath);
if (!field || !text) return false;
const timing = window.benchKey = {started: 0, shown: null, bytes: 0, updated: null, rendered: null};
const countBytes = (event) => {
  timing.bytes = Math.max(timing.bytes, new TextEncoder().encode(String(event.detail)).length);
  if (timing.updated === null && timing.started) timing.updated = performance.now() - timing.started;
};
window.addEventListener("vorp:store", countBytes);
field.addEventListener("keydown", () => { timing.started = performance.now(); }, {once: true, capture: true});
const before = text.textContent;
const observer = new MutationObserver(() => {
  if (text.textContent === before) return;
  observer.disconnect();
  timing.rendered = performance.now() - timing.started;
  afterPaint(() => {
    timing.shown = performance.now() - timing.started;
    window.removeEventListener("vorp:store", countBytes);
  });
});
observer.observe(text, {childList: true, characterData: true, subtree: true});
return true;
"""

WAIT_SCRIPT = """
const done = arguments[arguments.length - 1];
const given = performance.now();
// null when nothing was shown within ten seconds (the page replaced what was armed): that key is taken again.
const check = () => window.benchKey.shown !== null
                  ? done([window.benchKey.shown, window.benchKey.bytes, window.benchKey.updated,
                          window.benchKey.rendered])
                  : performance.now() - given > 10000 ? done(null) : setTimeout(check, 1);
check();
"""

# Arms the timing of the next click: from its mousedown to the frame painted after the element at `path` (found
# again at every change, as the page may replace it) shows `wanted` in `attribute`.
ARM_CLICK_SCRIPT = AFTER_PAINT + """
const [path, attribute, wanted] = arguments;
const find = () => document.evaluate(path, document, null, 9, null).singleNodeValue;
if (!find()) return false;
const timing = window.benchKey = {started: 0, shown: null, bytes: 0};
document.addEventListener("mousedown", () => { timing.started = performance.now(); }, {once: true, capture: true});
const observer = new MutationObserver(() => {
  const target = find();
  if (!target || target.getAttribute(attribute) !== wanted) return;
  observer.disconnect();
  afterPaint(() => { timing.shown = performance.now() - timing.started; });
});
observer.observe(document.body, {attributes: true, attributeFilter: [attribute], childList: true, subtree: true});
return true;
"""

# Sends the burst and answers, once the page shows every new tab with the last one active and has painted it,
# the milliseconds since the burst was sent.
BURST_SCRIPT = """
const [count] = arguments;
const done = arguments[arguments.length - 1];
const started = performance.now();
for (let i = 0; i < count; i++) window.shellBridge.invoke("store|createNewCard", {});
const check = () => {
  const tabs = document.querySelectorAll("[role=tab]");
  if (tabs.length === count + 1 && tabs[count].getAttribute("aria-selected") === "true") {
    requestAnimationFrame(() => {
      const afterPaint = new MessageChannel();
      afterPaint.port1.onmessage = () => { afterPaint.port1.close(); done(performance.now() - started); };
      afterPaint.port2.postMessage(null);
    });
  } else {
    requestAnimationFrame(check);
  }
};
requestAnimationFrame(check);
"""

BURST = 1000
LIBRARY_TAB = "//*[@role='tab'][normalize-space(.)='Library']"
SECOND_CARD_TAB = "(//*[@role='tab'])[3]"
FLOOR_BUTTON = "//button[@id='toggle']"

EDITOR_FIELD = "//label[text()='Detune']/following::input[1]"
EDITOR_TEXT = "//p[starts-with(., '= ')]"
FLOOR_FIELD = "//input[@id='detune']"
FLOOR_TEXT = "//p[@id='cents']"
FLOOR_STORED_FIELD = "//input[@id='stored']"
FLOOR_STORED_TEXT = "//p[@id='stored-cents']"


def wav_file(path):
    data = b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * n / 100))) for n in range(FRAMES))
    fmt = struct.pack("<HHIIHH", 1, 1, 44100, 88200, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def project_file(path, wav, count):
    """One waveform of `count` samples of the same sound, their top keys rising across the keyboard."""
    samples = [{"rate": 44100, "volume": 200, "detune": 0, "key": 60, "highKey": i * 128 // count,
                "loopMode": 0, "loopStart": 0, "loopEnd": FRAMES, "start": 0, "end": FRAMES,
                "source": {"type": "audio", "filepath": wav}} for i in range(count)]
    with open(path, "w") as out:
        json.dump({"ID": 1200, "name": "Bench", "waveforms": [{"name": "Bench", "source": "", "samples": samples}]},
                  out)


def time_keys(editor, keys, field_path, text_path):
    """Milliseconds from each key to its painted frame, the largest update each key brought, and the
    milliseconds from each key to its first update (None on a page without a store) and to its new text."""
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    times, sizes, updates = [], [], []
    field = None
    retries = 0
    while len(times) < WARM_UP + keys:
        try:
            # Found again once the page has replaced it (as it does when the shown sample changes).
            if field is None or editor.driver.switch_to.active_element != field:
                field = [e for e in editor.driver.find_elements(By.XPATH, field_path) if e.is_displayed()][0]
                editor.driver.execute_script("arguments[0].scrollIntoView({block: 'center'}); arguments[0].focus();",
                                             field)
            if not editor.driver.execute_script(ARM_SCRIPT, field_path, text_path):
                sys.exit("the field or its text is not on the page")
            field.send_keys(Keys.ARROW_UP if len(times) % 2 == 0 else Keys.ARROW_DOWN)
            timed = editor.driver.execute_async_script(WAIT_SCRIPT)
        except WebDriverException as failure:
            # A replaced element, or a script result the driver lost (now and then on a busy machine).
            print(f"  a key again: {failure.msg}", file=sys.stderr)
            timed = None
        if timed is None:
            retries += 1
            if retries > MAX_RETRIES:
                sys.exit(f"{retries} keys were not timed")
            field = None
            continue
        times.append(timed[0])
        sizes.append(timed[1])
        updates.append((timed[2], timed[3]))
    return times[WARM_UP:], sizes[WARM_UP:], updates[WARM_UP:]


def time_clicks(editor, clicks, path, attribute, values):
    """Milliseconds from each click on the element at `path` to the painted frame after its `attribute` took the
    next of `values` (the clicks alternate between them when there are two)."""
    from selenium.webdriver.common.by import By
    times = []
    for i in range(clicks):
        wanted = values[i % len(values)]
        if not editor.driver.execute_script(ARM_CLICK_SCRIPT, path, attribute, wanted):
            sys.exit(f"no {path} on the page")
        editor.driver.find_element(By.XPATH, path).click()
        timed = editor.driver.execute_async_script(WAIT_SCRIPT)
        if timed is None:
            sys.exit(f"a click on {path} was not shown")
        times.append(timed[0])
    return times


def time_burst(editor, harness):
    """The burst, then clicks on the Library tab and on the second card's tab, taking turns."""
    editor.wait_for("[role=tab]")
    shown = editor.driver.execute_async_script(BURST_SCRIPT, BURST)
    clicks = []
    for i in range(10):
        path = LIBRARY_TAB if i % 2 == 0 else SECOND_CARD_TAB
        clicks += time_clicks(editor, 1, path, "aria-selected", ["true"])
    return shown, clicks


def open_card(editor, harness, project, count):
    from selenium.webdriver.common.by import By
    buttons = lambda: [b for b in editor.driver.find_elements(By.XPATH, "//button[normalize-space(.)='OPEN']")
                       if b.is_displayed()]
    harness.wait_until(buttons, what="the OPEN button")[0].click()
    editor.answer_file_dialog(project)
    rows = "return (document.evaluate(\"//h2[text()='Samples']/following-sibling::ul[1]\", document, null, 9, null)" \
           ".singleNodeValue || {children: []}).children.length"
    harness.wait_until(lambda: editor.driver.execute_script(rows) == count, OPEN_WAIT, step=1,
                       what="%d sample rows" % count)
    snapshot = editor.snapshot()
    middle = count // 2
    sample = snapshot["selectedCard"]["waveforms"][0]["samples"][middle]
    editor.invoke("store|selectSample", {"index": middle, "sampleId": sample["id"]})
    harness.wait_until(lambda: editor.snapshot()["selectedSampleIndex"] == middle, what="the middle sample")


def figures(times):
    times = sorted(times)
    return statistics.median(times), times[int(0.95 * (len(times) - 1))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build-bench")
    parser.add_argument("--keys", type=int, default=200)
    parser.add_argument("--sizes", default="100,1000,5000,20000")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    program = os.path.join(build, "vorp-card-editor")
    floor_program = os.path.join(build, "bench", "vorp-keystroke-floor")
    for needed in (program, floor_program):
        if not os.path.exists(needed):
            sys.exit(f"no {needed}: build it first")
    sizes = [int(size) for size in args.sizes.split(",")]
    os.environ["VORP_PROGRAM"] = program
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    import harness

    root = tempfile.mkdtemp(prefix="vorp-bench-")
    display = harness.Display()
    results = {}
    try:
        editor = harness.Editor(harness.Profile(os.path.join(root, "floor")), display, root, "floor", floor_program)
        try:
            editor.driver.set_script_timeout(60)
            results["floor"] = time_keys(editor, args.keys, FLOOR_FIELD, FLOOR_TEXT)
            results["floor store"] = time_keys(editor, args.keys, FLOOR_STORED_FIELD, FLOOR_STORED_TEXT)
            results["floor clicks"] = time_clicks(editor, 10, FLOOR_BUTTON, "aria-pressed", ["true", "false"])
        finally:
            editor.stop()
        wav = os.path.join(root, "tone.wav")
        wav_file(wav)
        for count in sizes:
            run = os.path.join(root, str(count))
            os.makedirs(run)
            project = os.path.join(run, "Bench.vorpaudioproj")
            project_file(project, wav, count)
            editor = harness.Editor(harness.Profile(run), display, run, "keystroke-%d" % count)
            try:
                editor.driver.set_script_timeout(OPEN_WAIT)
                open_card(editor, harness, project, count)
                results[count] = time_keys(editor, args.keys, EDITOR_FIELD, EDITOR_TEXT)
                print(f"{count} samples done", file=sys.stderr)
            finally:
                editor.stop()
        run = os.path.join(root, "burst")
        os.makedirs(run)
        editor = harness.Editor(harness.Profile(run), display, run, "burst")
        try:
            editor.driver.set_script_timeout(OPEN_WAIT)
            results["burst"] = time_burst(editor, harness)
        finally:
            editor.stop()
    finally:
        display.stop()
        shutil.rmtree(root, ignore_errors=True)

    floor_median, floor_p95 = figures(results["floor"][0])
    print(f"a key in the Detune field to the painted frame that shows the store's value, {args.keys} keys after "
          f"{WARM_UP} to warm up (the engine's clock has 1 ms steps)")
    print(f"  floor, a trivial page in the same host: median {floor_median:.1f} ms, p95 {floor_p95:.1f} ms")
    stored_median, stored_p95 = figures(results["floor store"][0])
    stored_arrived = statistics.median(ms for ms, _ in results["floor store"][2])
    print(f"  the same page through the store's round trip: median {stored_median:.1f} ms "
          f"({stored_median / floor_median:.2f} x floor), p95 {stored_p95:.1f} ms, the update arriving after "
          f"{stored_arrived:.1f} ms")
    first = None
    met = True
    for count in sizes:
        median, p95 = figures(results[count][0])
        first = first or (median, p95)
        largest = max(results[count][1])
        met = met and median <= SIZE_GOAL * first[0] and median <= FLOOR_GOAL * floor_median and largest < BYTES_GOAL
        print(f"  {count:5d} samples: median {median:.1f} ms ({median / first[0]:.2f} x {sizes[0]} samples, "
              f"{median / floor_median:.2f} x floor), p95 {p95:.1f} ms ({p95 / first[1]:.2f} x, "
              f"{p95 / floor_p95:.2f} x floor), largest update {largest} bytes")
        arrived = [ms for ms, _ in results[count][2] if ms is not None]
        rendered = [ms for _, ms in results[count][2]]
        if arrived:
            print(f"         from the key to the store's update arriving: median {statistics.median(arrived):.1f} ms, "
                  f"to the new text rendered: median {statistics.median(rendered):.1f} ms")
    print(f"  goal: medians within {SIZE_GOAL} x of {sizes[0]} samples and {FLOOR_GOAL} x of the floor, "
          f"updates under {BYTES_GOAL} bytes: {'met' if met else 'MISSED'}")

    shown, clicks = results["burst"]
    floor_clicks = statistics.median(results["floor clicks"])
    print(f"a burst of {BURST} createNewCard sent at once: the page showed the {BURST} tabs, the last one active, "
          f"after {shown / 1000:.2f} s")
    print(f"  then a click on a tab to its painted frame: median {statistics.median(clicks):.1f} ms, "
          f"slowest {max(clicks):.1f} ms of {len(clicks)} ({statistics.median(clicks) / floor_clicks:.2f} x "
          f"a click on the floor page's button, {floor_clicks:.1f} ms)")


if __name__ == "__main__":
    main()
