"""End-to-end harness: runs the real editor under Xvfb and drives it as a person would.

The editor is started by WebKitWebDriver (webkit2gtk-driver) with its --automation flag, and a selenium
session attaches to the page it loaded. Native dialogs are answered with the keyboard through xdotool;
screenshots of the window are taken with ImageMagick's `import`. Every wait is bounded.

Typical test (tests/e2e/test_page_<area>.py; each file runs as its own ctest test):

    import unittest
    from harness import EditorTestCase

    class LibraryPanel(EditorTestCase):
        library_files = {"Strings.vorpaudio": demo_card_image_bytes}   # optional: files of the library folder

        def test_lists_the_cards(self):
            self.editor.wait_for("table tbody tr")
            self.editor.screenshot("library")                # build-dir/e2e-artefacts/<test>-library.png

        def test_asks_before_deleting(self):
            self.editor.click("button[aria-label='Delete']")
            self.editor.answer_message_box("Delete card", "Yes")

EditorTestCase gives each test a fresh display, a temporary HOME with XDG folders, the instrument's settings
file naming a library folder (set `settings = None` for none), and the editor (`self.editor`). The build passes
the program and the artefact folder in VORP_PROGRAM and VORP_ARTEFACTS.
"""

import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from selenium import webdriver
from selenium.webdriver.webkitgtk.service import Service as WebKitGTKService
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By
from selenium.webdriver.support import expected_conditions
from selenium.webdriver.support.ui import WebDriverWait

HERE = os.path.dirname(os.path.abspath(__file__))
PROGRAM = os.environ.get("VORP_PROGRAM", "")
PROBE_PROGRAM = os.environ.get("VORP_PROBE_PROGRAM", "")  # the host showing a probe page of the tests
ARTEFACTS = os.environ.get("VORP_ARTEFACTS", os.path.join(tempfile.gettempdir(), "vorp-e2e-artefacts"))
WINDOW_TITLE = "Vorped Card Library Manager"
FILE_DIALOG_TITLES = ("Open File", "Save File", "Select Folder")
DEFAULT_WAIT = 30.0

_SETTLED = """
const [element, done] = arguments;
element.scrollIntoView({block: "nearest", inline: "nearest"});  // as the driver's click does
const place = () => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.width, r.height].join(); };
const before = place();
requestAnimationFrame(() => requestAnimationFrame(() => {
  const r = element.getBoundingClientRect();
  const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
  done(element.isConnected && place() === before && !!hit && element.contains(hit));
}));
"""


def wait_until(condition, timeout=DEFAULT_WAIT, step=0.1, what="condition", fail=True):
    """Polls condition() until it gives a true value, which it returns; after timeout seconds it fails, or
    gives None when fail is False."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            if not fail:
                return None
            raise AssertionError("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(step)


class Display:
    """An Xvfb server on a display number it picks itself (-displayfd), so parallel tests never collide."""

    def __init__(self, width=1920, height=1080):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        end = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.process.kill()
            raise AssertionError("Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()


class Profile:
    """A temporary HOME with XDG folders, the instrument's settings file and a library folder."""

    def __init__(self, root, settings="library", library_files=None, editor_settings=None):
        self.root = root
        self.home = os.path.join(root, "home")
        self.data_home = os.path.join(self.home, ".local", "share")
        self.library = os.path.join(root, "Library")
        self.maker_folder = os.path.join(self.data_home, "Trumel Audio", "Vorped")
        for folder in (self.home, self.data_home, self.library, self.maker_folder,
                       os.path.join(self.home, ".config"), os.path.join(self.home, ".cache")):
            os.makedirs(folder, exist_ok=True)
        if settings == "library":
            self.write_settings({"WaveformsPath": self.library})
        elif settings is not None:
            self.write_settings(settings)
        if editor_settings is not None:
            with open(os.path.join(self.maker_folder, "card-library-manager-settings.json"), "w") as out:
                json.dump(editor_settings, out, indent=4)
        for name, contents in (library_files or {}).items():
            path = os.path.join(self.library, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(contents if isinstance(contents, bytes) else contents.encode())

    def write_settings(self, record):
        with open(os.path.join(self.maker_folder, "settings.json"), "w") as out:
            json.dump(record, out, indent=4)

    def environment(self, display):
        env = dict(os.environ)
        env.update({
            "DISPLAY": display,
            "HOME": self.home,
            "XDG_DATA_HOME": self.data_home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "XDG_CACHE_HOME": os.path.join(self.home, ".cache"),
            "XDG_RUNTIME_DIR": self.root,
            "GSETTINGS_BACKEND": "memory",
            "NO_AT_BRIDGE": "1",
            "LIBGL_ALWAYS_SOFTWARE": "1",
        })
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        if "ASAN_OPTIONS" not in env:
            env["ASAN_OPTIONS"] = "detect_leaks=0"
        return env


def _x11():
    x = ctypes.cdll.LoadLibrary("libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def ask_window_to_close(display, window_id):
    """Sends WM_DELETE_WINDOW, as a window manager's close button does (there is none under Xvfb)."""
    x = _x11()
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise AssertionError("cannot open display " + display)
    try:
        event = _ClientMessage()
        event.type = 33  # ClientMessage
        event.window = window_id
        event.message_type = x.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = x.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        x.XSendEvent(dpy, window_id, 0, 0, ctypes.byref(event))
        x.XFlush(dpy)
    finally:
        x.XCloseDisplay(dpy)


class Editor:
    """The running editor and the WebDriver session on its page."""

    def __init__(self, profile, display, run_folder, name, program=PROGRAM):
        self.profile = profile
        self.display = display
        self.run_folder = run_folder
        self.name = name
        self.env = profile.environment(display.name)
        self.env["VORP_PROGRAM"] = program
        self.env["VORP_RUN_FOLDER"] = run_folder
        options = webdriver.WebKitGTKOptions()
        options.binary_location = os.path.join(HERE, "record_exit.sh")
        options.add_argument("--automation")
        # Debian's selenium names MiniBrowser by default, which the driver then fails to match.
        options._caps.pop("browserName", None)
        options._caps.pop("browserVersion", None)
        # The driver starts the editor with its own environment, so the service gets the profile's.
        self.service = WebKitGTKService(executable_path="WebKitWebDriver",
                                        log_path=os.path.join(run_folder, "webdriver.log"), env=self.env)
        self.service.start()
        try:
            self.driver = webdriver.Remote(command_executor=self.service.service_url,
                                           desired_capabilities=options.to_capabilities())
        except Exception:
            self.service.stop()
            raise
        self.driver.set_script_timeout(DEFAULT_WAIT)
        self.wait_for_page()

    # The page.

    def wait_for_page(self, timeout=DEFAULT_WAIT):
        wait_until(lambda: self.driver.execute_script("return document.readyState") == "complete", timeout,
                   what="the page to load")

    def wait_for(self, selector, timeout=DEFAULT_WAIT):
        """The first element matching the CSS selector, once it is visible."""
        return WebDriverWait(self.driver, timeout).until(
            expected_conditions.visibility_of_element_located((By.CSS_SELECTOR, selector)))

    def wait_for_text(self, text, timeout=DEFAULT_WAIT):
        wait_until(lambda: text in self.driver.find_element(By.TAG_NAME, "body").text, timeout,
                   what="the text %r" % text)

    def click(self, selector, timeout=DEFAULT_WAIT):
        element = WebDriverWait(self.driver, timeout).until(
            expected_conditions.element_to_be_clickable((By.CSS_SELECTOR, selector)))
        wait_until(lambda: self.settled(element), timeout, what="%r to stay in place" % selector)
        element.click()

    def settled(self, element):
        """Whether the element kept its place over two frames and its centre reaches it. The driver aims at
        the centre it measured; on a loaded machine the page can lay out again (an update drawn a frame after
        the store answered, a dialog's opening transition) before the click arrives, which then lands
        elsewhere and is lost."""
        return self.driver.execute_async_script(_SETTLED, element)

    def invoke(self, command, payload=None):
        """Calls the host through the page's bridge; gives {"ok": bool, "value": result or failure text}."""
        return self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "window.shellBridge.invoke(arguments[0], arguments[1]).then("
            "  v => done({ok: true, value: v}), e => done({ok: false, value: String(e)}));",
            command, payload if payload is not None else {})

    def start_invoke(self, command, payload=None):
        """Starts a bridge call without waiting (for one that opens a dialog); read it with invoke_result()."""
        return self.driver.execute_script(
            "const id = (window.probeCalls = window.probeCalls || []).length;"
            "window.probeCalls.push(undefined);"
            "window.shellBridge.invoke(arguments[0], arguments[1]).then("
            "  v => window.probeCalls[id] = {ok: true, value: v},"
            "  e => window.probeCalls[id] = {ok: false, value: String(e)});"
            "return id;", command, payload if payload is not None else {})

    def invoke_result(self, call, timeout=DEFAULT_WAIT):
        """The outcome of a call started with start_invoke, once it has completed."""
        return wait_until(lambda: self.driver.execute_script("return window.probeCalls[arguments[0]]", call),
                          timeout, what="the call to complete")

    def snapshot(self):
        value = self.invoke("store|snapshot")["value"]
        return json.loads(value) if isinstance(value, str) else value

    # The window.

    def window_id(self, title=WINDOW_TITLE, timeout=DEFAULT_WAIT):
        return int(wait_until(lambda: self._search(title), timeout, what="the window %r" % title)[0])

    def windows_named(self, title):
        return self._search(title)

    def _search(self, title, only_visible=False):
        shown = ["--onlyvisible"] if only_visible else []
        found = subprocess.run(["xdotool", "search", *shown, "--name", "^%s$" % title], env=self.env,
                               capture_output=True, text=True, timeout=10)
        return found.stdout.split()

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, timeout=10)

    def ask_to_close(self):
        """Clicks the window's close button, as far as there is one without a window manager."""
        ask_window_to_close(self.display.name, self.window_id())

    def screenshot(self, label, title=WINDOW_TITLE):
        """Saves a PNG of the window as <artefacts>/<test>-<label>.png and gives its path."""
        time.sleep(0.05)  # let the view draw the last change
        return self._save_window(self.window_id(title), label)

    def _save_window(self, window, label):
        os.makedirs(ARTEFACTS, exist_ok=True)
        path = os.path.join(ARTEFACTS, "%s-%s.png" % (self.name, label))
        subprocess.run(["import", "-window", str(window), path], env=self.env, check=True, timeout=30)
        return path

    def element_screenshot(self, element, label):
        """Saves a PNG of one element of the page, cut from the window's (the driver's own element shots
        leave canvases black), as <artefacts>/<test>-<label>.png and gives its path."""
        path = self.screenshot(label)
        box = self.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(), k = devicePixelRatio;"
            "return [r.width * k, r.height * k, r.left * k, r.top * k].map(Math.round);", element)
        subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % tuple(box), "+repage", path], check=True,
                       timeout=30)
        return path

    # Native dialogs, answered with the keyboard.

    def _focus(self, title, timeout):
        window = str(self.window_id(title, timeout))
        # windowfocus and key as separate commands: together they can leave a key held down.
        self.xdotool("windowfocus", "--sync", window)
        return window

    def answer_message_box(self, title, button="OK", timeout=DEFAULT_WAIT):
        """Answers the message or question box titled `title` with "OK", "Yes" or "No"."""
        self._focus(title, timeout)
        keys = {"OK": "Return", "Yes": "alt+y", "No": "alt+n"}[button]
        self.xdotool("key", "--clearmodifiers", keys)
        wait_until(lambda: not self._search(title), timeout, what="the box %r to close" % title)

    def answer_file_dialog(self, path, timeout=DEFAULT_WAIT):
        """Types `path` into the open file dialog ("Open File", "Save File" or "Select Folder") and accepts it;
        None cancels it. An answered chooser is hidden, not destroyed, so only shown windows count."""
        shown = lambda: [w for title in FILE_DIALOG_TITLES for w in self._search(title, only_visible=True)]
        dialog = wait_until(shown, timeout, what="a file dialog")[0]
        self.xdotool("windowfocus", "--sync", dialog)
        if path is None:
            self.xdotool("key", "Escape")
            self.xdotool("keyup", "Escape")
            wait_until(lambda: not shown(), timeout, what="the file dialog to close")
            return

        def accepted():
            # Typed again on each try: keys that came while the dialog was still filling its list can be lost.
            if not shown():
                return True
            self.xdotool("windowfocus", "--sync", dialog)
            self.xdotool("key", "ctrl+l")
            self.xdotool("key", "ctrl+a")
            # The entry completes a typed prefix of a file name inline ("Song" to "Song.vorpproj"); a last
            # character that matches nothing, taken back, leaves exactly the path typed.
            self.xdotool("type", "--delay", "10", path + "|")
            self.xdotool("key", "BackSpace")
            for _ in range(2):  # a first Return can go to the entry's completion list instead of the dialog
                if not shown():
                    return True
                self.xdotool("key", "Return")
                if wait_until(lambda: not shown(), 3, step=0.2, fail=False):
                    return True
            return False
        try:
            wait_until(accepted, timeout, step=0, what="the file dialog to close")
        except AssertionError:
            for window in shown():
                self._save_window(window, "file-dialog-left-open-%s" % window)
            raise

    # The end.

    def editor_pid(self):
        path = os.path.join(self.run_folder, "editor.pid")
        return int(open(path).read()) if os.path.exists(path) else None

    def exit_code(self, timeout=DEFAULT_WAIT):
        """The editor's exit code once it has ended."""
        path = os.path.join(self.run_folder, "exit-code")
        wait_until(lambda: os.path.exists(path) and open(path).read().strip(), timeout, what="the editor to end")
        return int(open(path).read())

    def is_running(self):
        pid = self.editor_pid()
        if pid is None or os.path.exists(os.path.join(self.run_folder, "exit-code")):
            return False
        try:
            os.kill(pid, 0)
            return True
        except OSError:
            return False

    def stop(self):
        try:
            self.driver.quit()
        except (WebDriverException, OSError):
            pass
        self.service.stop()
        pid = self.editor_pid()
        if pid is not None and self.is_running():
            os.kill(pid, signal.SIGKILL)


class EditorTestCase(unittest.TestCase):
    """Each test gets its own display, profile and editor (self.editor, self.profile)."""

    settings = "library"    # "library" names the profile's library folder; None writes no settings file
    library_files = None    # {name: bytes or text} placed in the library folder
    editor_settings = None  # the editor's own settings record, when given
    program = PROGRAM       # PROBE_PROGRAM for the host with the probe page

    def setUp(self):
        if not self.program:
            self.skipTest("the program to run is not set (VORP_PROGRAM, VORP_PROBE_PROGRAM)")
        self.root = tempfile.mkdtemp(prefix="vorp-e2e-")
        self.display = Display()
        self.addCleanup(self._clean_up)
        self.profile = Profile(self.root, self.settings, self.library_files, self.editor_settings)
        self.editor = Editor(self.profile, self.display, self.root, self.id().split(".")[-1], self.program)

    def _clean_up(self):
        if getattr(self, "editor", None):
            self.editor.stop()
            self._keep_log(self.editor)
        self.display.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def _keep_log(self, editor):
        """Keeps the editor's output as <artefacts>/<test>-editor.log; a failed test also prints its end, as
        a failure on a build machine is often all there is to go on."""
        log = os.path.join(editor.run_folder, "webdriver.log")
        if not os.path.exists(log):
            return
        os.makedirs(ARTEFACTS, exist_ok=True)
        shutil.copyfile(log, os.path.join(ARTEFACTS, "%s-editor.log" % editor.name))
        if not self._outcome.success:
            with open(log, errors="replace") as lines:
                tail = lines.readlines()[-40:]
            sys.stderr.write("--- the end of the editor's output ---\n" + "".join(tail))
