#!/usr/bin/python3
"""Page edit benchmark: on a card of 1000 samples, the time from typing a value into the sample editor's
Detune field to the page showing the store's new value (the cents text), in the web engine of the program
(WebKitGTK's MiniBrowser driven by WebKitWebDriver under Xvfb). The host is the stand-in of page_edit.js,
which answers like the store on a later turn. Needs the built page: cd ui && npm run build.

    bench/page_edit.py [--runs N]
"""

import argparse
import functools
import http.server
import os
import shutil
import socket
import statistics
import subprocess
import sys
import threading
import time
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

ROOT = Path(__file__).resolve().parent.parent
DIST = ROOT / "ui" / "dist"
BRIDGE = Path(__file__).resolve().parent / "page_edit.js"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
GOAL_MS = 8.0


class BenchPageHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the built page, with the stand-in host's script put before the page's own."""

    def do_GET(self):
        if self.path.split("?")[0] in ("/", "/index.html"):
            html = (DIST / "index.html").read_text()
            html = html.replace("<head>", '<head><script src="/bench-host.js"></script>', 1)
            return self.reply(html.encode(), "text/html")
        if self.path == "/bench-host.js":
            return self.reply(BRIDGE.read_bytes(), "text/javascript")
        return super().do_GET()

    def reply(self, body, content_type):
        self.send_response(200)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_display():
    display = f":{free_port() % 400 + 100}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1400x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    return display, xvfb


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=200)
    args = parser.parse_args()
    if not (DIST / "index.html").exists():
        sys.exit("build the page first: cd ui && npm run build")

    port = free_port()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), functools.partial(BenchPageHandler, directory=str(DIST)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    display, xvfb = start_display()
    os.environ.update(DISPLAY=display, GSETTINGS_BACKEND="memory")
    driver = None
    try:
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        options._caps.pop("browserName", None)
        driver = webdriver.WebKitGTK(executable_path=shutil.which("WebKitWebDriver"), options=options)
        driver.set_script_timeout(30)
        driver.get(f"http://127.0.0.1:{port}/")
        time.sleep(2)
        in_document, next_frame = [], []
        for run in range(args.runs + 10):
            value = (run % 100) + 1
            answer = driver.execute_async_script("window.benchEditDetune(arguments[0]).then(arguments[1])", value)
            if answer == -1:
                sys.exit("the sample editor is not on the page")
            if run >= 10:  # the first runs warm the engine up
                in_document.append(answer[0])
                next_frame.append(answer[1])
        print(f"edit to rendered value, 1000 samples, {args.runs} runs (goal: median <= {GOAL_MS:g} ms; the engine's clock has 1 ms steps)")
        for name, timings in (("new value in the document", in_document), ("frame that shows it", next_frame)):
            timings.sort()
            p95 = timings[int(0.95 * (len(timings) - 1))]
            print(f"  {name}: median {statistics.median(timings):.1f} ms, 95th percentile {p95:.1f} ms")
    finally:
        if driver:
            driver.quit()
        xvfb.terminate()
        server.shutdown()


if __name__ == "__main__":
    main()
