#!/usr/bin/python3
"""Start-up benchmark: process start to the first rendered page of the editor (its "render page: " log
line) against a bare WebKitGTK window that loads an empty page from a custom scheme, both under one Xvfb,
five runs each; prints both medians and their ratio (goal <= 1.3).

    bench/host_start.py BUILD_DIR     (a build with the editor and the minimal_webview benchmark target)
"""

import os
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 5


def time_until(command, marker, env):
    start = time.monotonic()
    process = subprocess.Popen(command, env=env, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    try:
        for line in process.stderr:
            if marker in line:
                return time.monotonic() - start
        raise RuntimeError(f"{command[0]} ended without printing {marker!r}")
    finally:
        process.kill()
        process.wait()


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-bench")
    with tempfile.TemporaryDirectory() as home:
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "1600x1000x24"],
                                stdout=subprocess.PIPE, text=True)
        display = ":" + xvfb.stdout.readline().strip()
        env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=os.path.join(home, "data"),
                   XDG_CACHE_HOME=os.path.join(home, "cache"), GSETTINGS_BACKEND="memory")
        try:
            editor = [time_until([os.path.join(build, "vorp-card-editor")], "render page: ", env)
                      for _ in range(RUNS)]
            bare = [time_until([os.path.join(build, "bench", "minimal_webview")], "loaded", env)
                    for _ in range(RUNS)]
        finally:
            xvfb.kill()
    editor_median, bare_median = statistics.median(editor), statistics.median(bare)
    print(f"editor, start to first rendered page: median {editor_median * 1000:.0f} ms")
    print(f"bare WebKitGTK window, start to loaded empty page: median {bare_median * 1000:.0f} ms")
    print(f"ratio {editor_median / bare_median:.2f} (goal <= 1.3)")


if __name__ == "__main__":
    main()
