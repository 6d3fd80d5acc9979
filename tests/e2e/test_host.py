"""The desktop host end to end: the window, the bridge on the page, refused foreign pages and windows, drops,
closing with and without unsaved cards or with reads that never end, and a web process that dies."""

import os
import signal
import subprocess
import time
import unittest

from harness import PROBE_PROGRAM, WINDOW_TITLE, EditorTestCase, wait_until


def window_hints(editor):
    """The window's size hints as xprop prints them."""
    return subprocess.run(["xprop", "-id", str(editor.window_id()), "WM_NORMAL_HINTS"], env=editor.env,
                          capture_output=True, text=True, timeout=10).stdout


class Window(EditorTestCase):
    def test_has_its_title_and_a_fixed_size(self):
        editor = self.editor
        window = editor.window_id()
        name = subprocess.run(["xdotool", "getwindowname", str(window)], env=editor.env, capture_output=True,
                              text=True, timeout=10).stdout.strip()
        self.assertEqual(name, WINDOW_TITLE)
        size = editor.driver.execute_script("return [window.innerWidth, window.innerHeight]")
        self.assertEqual(size, [1400, 900])
        hints = window_hints(editor)
        self.assertIn("minimum size: 1400 by 900", hints)
        self.assertIn("maximum size: 1400 by 900", hints)
        wait_until(lambda: editor.driver.execute_script("return document.body.innerText.trim()"),
                   what="the page to render")
        editor.screenshot("window")

    def test_publishes_os_facts_and_the_bridge_unreplaceable(self):
        driver = self.editor.driver
        facts = driver.execute_script("return window.osFacts")
        self.assertEqual(facts["platform"], "linux")
        self.assertEqual(facts["os_type"], "linux")
        self.assertEqual(facts["family"], "unix")
        self.assertEqual(facts["eol"], "\n")
        self.assertEqual(facts["exe_extension"], "")
        self.assertTrue(facts["arch"])
        self.assertTrue(facts["version"])
        survived = driver.execute_script("""
            const bridge = window.shellBridge, facts = window.osFacts;
            try { window.shellBridge = {}; } catch (e) {}
            try { delete window.osFacts; } catch (e) {}
            try { Object.defineProperty(window, "shellBridge", {value: 1}); } catch (e) {}
            try { window.osFacts.platform = "windows"; } catch (e) {}
            try { window.shellBridge.invoke = null; } catch (e) {}
            return window.shellBridge === bridge && window.osFacts === facts &&
                   facts.platform === "linux" && typeof bridge.invoke === "function";""")
        self.assertTrue(survived)

    def test_the_page_reached_the_store_at_start(self):
        snapshot = self.editor.snapshot()
        self.assertFalse(snapshot["couldNotLoadSettings"])
        self.assertEqual(snapshot["waveformsPath"], self.profile.library)

    def test_refuses_commands_it_does_not_grant(self):
        answer = self.editor.invoke("files|mkdir", {"path": "/tmp/x"})
        self.assertEqual(answer, {"ok": False, "value": "Command files|mkdir not allowed by ACL"})
        answer = self.editor.invoke("dialogs|confirm", {"message": "?"})
        self.assertEqual(answer["value"], "Command dialogs|confirm not allowed by ACL")


class FirstScript(EditorTestCase):
    program = PROBE_PROGRAM  # the same host showing a page whose first script notes what it found

    def test_finds_the_bridge_and_os_facts_already_there(self):
        seen = self.editor.driver.execute_script("return window.seenByFirstScript")
        self.assertEqual(seen, {"bridge": "object", "invoke": "function", "osFacts": "linux"})
        self.assertEqual(self.editor.invoke("paths|home_dir"), {"ok": True, "value": self.profile.home})


FOREIGN_ATTEMPT = """
  fetch("vorp://localhost/.vorp/invoke", {method: "POST",
        headers: {"Vorp-Command": "store%7CcreateNewCard", "Content-Type": "application/json"}, body: "{}"});
  if (window.webkit) window.webkit.messageHandlers.vorpBridge.postMessage(
        JSON.stringify({cmd: "store|createNewCard", key: "", payload: {}}));
"""


class MessageChannel(EditorTestCase):
    def test_there_is_none_for_a_message_without_the_key(self):
        # Nested far deeper than any real call, where a channel of the view would listen.
        posted = self.editor.driver.execute_script("""
            const channel = window.webkit && window.webkit.messageHandlers &&
                            window.webkit.messageHandlers.vorpBridge;
            if (!channel) return false;
            const deep = "[".repeat(160000) + "]".repeat(160000);
            channel.postMessage('{"cmd": "store|createNewCard", "payload": ' + deep + '}').catch(() => {});
            return true;""")
        time.sleep(1)
        self.assertTrue(self.editor.is_running())
        self.assertFalse(posted)
        self.assertEqual(self.editor.snapshot()["cards"], [])


WRONG_KEY_CALLS = """
  const done = arguments[arguments.length - 1];
  const body = new Uint8Array(10 * 1024 * 1024);
  const calls = [];
  for (let i = 0; i < arguments[0]; ++i)
    calls.push(fetch("vorp://localhost/.vorp/invoke", {method: "POST", body: body,
      headers: {"Vorp-Command": "files%7Cexists", "Vorp-Invoke-Key": "HelloWorldHelloWorld",
                "Content-Type": "application/octet-stream"}}));
  Promise.allSettled(calls).then(outcomes => done(outcomes.map(outcome => outcome.status === "fulfilled"
      ? "answered " + outcome.value.status : "no answer")));
"""


class DroppedCalls(EditorTestCase):
    def test_are_let_go_at_once_and_answered_nothing(self):
        # WebKit keeps a request, body and all, until it is finished: a dropped one ends as a failed load.
        outcomes = self.editor.driver.execute_async_script(WRONG_KEY_CALLS, 20)
        self.assertEqual(outcomes, ["no answer"] * 20)
        self.assertEqual(self.editor.invoke("paths|join", {"paths": ["/a", "b"]}), {"ok": True, "value": "/a/b"})


class ForeignPages(EditorTestCase):
    def cards(self):
        return len(self.editor.snapshot()["cards"])

    def test_a_data_page_never_replaces_the_page(self):
        driver = self.editor.driver
        driver.execute_script("location.href = arguments[0]",
                              "data:text/html,<script>" + FOREIGN_ATTEMPT + "</script>")
        time.sleep(1.5)
        self.assertTrue(driver.execute_script("return location.href").startswith("vorp://localhost/"))
        self.assertEqual(self.cards(), 0)

    def test_a_foreign_frame_never_loads_and_runs_nothing(self):
        driver = self.editor.driver
        driver.execute_script("""
            for (const src of [arguments[0], "https://example.com/", "file:///etc/hostname"]) {
              const frame = document.createElement("iframe");
              frame.className = "probe";
              frame.src = src;
              document.body.appendChild(frame);
            }""", "data:text/html,<script>" + FOREIGN_ATTEMPT + "</script>")
        time.sleep(1.5)
        loaded = driver.execute_script("""
            return [...document.querySelectorAll("iframe.probe")].map(frame => {
              if (!frame.contentWindow) return "no window";
              try { return frame.contentWindow.location.href; } catch (e) { return "foreign"; }
            });""")
        for href in loaded:
            self.assertIn(href, ("about:blank", "no window"))
        self.assertEqual(self.cards(), 0)

    def test_a_second_window_is_refused(self):
        driver = self.editor.driver
        opened = driver.execute_script("return window.open('vorp://localhost/index.html') === null")
        self.assertTrue(opened)
        time.sleep(1)
        self.assertEqual(len(driver.window_handles), 1)
        self.assertEqual(len(self.editor.windows_named(WINDOW_TITLE)), 1)

    def test_a_dropped_file_changes_nothing(self):
        # A file dropped on a web view would load its file: URL; that navigation is refused, and the page
        # (the same document, marked here) and the store stay as they were.
        driver = self.editor.driver
        driver.execute_script("window.probeMark = 'still here'")
        before = self.editor.snapshot()
        driver.execute_script("location.href = 'file:///etc/hostname'")
        time.sleep(1.5)
        self.assertTrue(driver.execute_script("return location.href").startswith("vorp://localhost/"))
        self.assertEqual(driver.execute_script("return window.probeMark"), "still here")
        after = self.editor.snapshot()
        before.pop("revision"), after.pop("revision")
        self.assertEqual(after, before)


class Closing(EditorTestCase):
    def test_closes_at_once_with_nothing_modified(self):
        self.editor.ask_to_close()
        self.assertEqual(self.editor.exit_code(), 0)

    def test_asks_before_discarding_unsaved_cards(self):
        editor = self.editor
        editor.invoke("store|createNewCard")
        card = wait_until(lambda: editor.snapshot()["cards"], what="the new card")[0]
        editor.invoke("store|setCardName", {"cardId": card["id"], "name": "Changed"})
        wait_until(lambda: editor.snapshot()["cards"][0]["isModified"], what="the card to be modified")

        editor.ask_to_close()
        editor.window_id("Unsaved changes")
        editor.screenshot("unsaved-question", "Unsaved changes")
        editor.answer_message_box("Unsaved changes", "No")
        time.sleep(0.5)
        self.assertTrue(editor.is_running())
        self.assertEqual(editor.snapshot()["cards"][0]["name"], "Changed")

        editor.ask_to_close()
        editor.answer_message_box("Unsaved changes", "Yes")
        self.assertEqual(editor.exit_code(), 0)


def children_named(pid, name):
    """The ids of the processes whose parent is pid and whose command name starts with name."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                fields = stat.read()
        except OSError:
            continue
        command = fields[fields.index("(") + 1:fields.rindex(")")]
        parent = int(fields[fields.rindex(")") + 2:].split()[1])
        if parent == pid and command.startswith(name):
            found.append(int(entry))
    return found


class ReadsThatNeverEnd(EditorTestCase):
    def test_closing_exits_while_every_worker_is_held_by_a_fifo(self):
        editor = self.editor
        fifos, writers = [], []
        self.addCleanup(lambda: [os.close(fd) for fd in writers])
        for i in range(4):
            fifos.append(os.path.join(self.root, "never-%d.wav" % i))
            os.mkfifo(fifos[-1])
        calls = [editor.start_invoke("files|read_bytes", {"path": path}) for path in fifos]

        def held_or_answered(call, path):
            # A writer that is let in holds the reader in a read that never ends (it never writes).
            if editor.driver.execute_script("return window.probeCalls[arguments[0]] !== undefined", call):
                return True
            try:
                writers.append(os.open(path, os.O_WRONLY | os.O_NONBLOCK))
                return True
            except OSError:
                return False
        for call, path in zip(calls, fifos):
            wait_until(lambda: held_or_answered(call, path), what="the read of %s to start" % path)
        editor.ask_to_close()
        self.assertEqual(editor.exit_code(), 0)


class DeadWebProcess(EditorTestCase):
    def test_says_so_and_exits_with_101(self):
        editor = self.editor
        web = wait_until(lambda: children_named(editor.editor_pid(), "WebKitWebProces"), what="the web process")
        os.kill(web[0], signal.SIGKILL)
        editor.window_id("Error")
        editor.screenshot("web-process-stopped", "Error")
        editor.answer_message_box("Error", "OK")
        self.assertEqual(editor.exit_code(), 101)
        self.assertEqual(editor.windows_named(WINDOW_TITLE), [])


class Dialogs(EditorTestCase):
    def test_boxes_answer_ok_yes_and_no(self):
        editor = self.editor
        call = editor.start_invoke("dialogs|message", {"message": "Card written to library", "title": "Success", "kind": "INFO"})
        editor.screenshot("message-box", "Success")
        editor.answer_message_box("Success", "OK")
        self.assertEqual(editor.invoke_result(call), {"ok": True, "value": None})
        for button, answer in (("Yes", True), ("No", False)):
            call = editor.start_invoke("dialogs|ask", {"message": "Overwrite?", "title": "Overwrite card", "kind": "warning"})
            editor.answer_message_box("Overwrite card", button)
            self.assertEqual(editor.invoke_result(call), {"ok": True, "value": answer})


class FileDialogs(EditorTestCase):
    def setUp(self):
        super().setUp()
        self.sounds = os.path.join(self.root, "Sounds")
        os.makedirs(self.sounds)
        for name in ("Kick.WAV", "Snare.wav", "notes.txt"):
            open(os.path.join(self.sounds, name), "wb").close()

    def test_open_gives_the_chosen_file_or_nothing_when_cancelled(self):
        editor = self.editor
        options = {"filters": [{"name": "Audio", "extensions": ["wav"]}], "defaultPath": self.sounds}
        call = editor.start_invoke("dialogs|open", options)
        editor.window_id("Open File")
        editor.screenshot("open-dialog", "Open File")  # the filter shows both WAV files, not the text file
        kick = os.path.join(self.sounds, "Kick.WAV")
        editor.answer_file_dialog(kick)
        self.assertEqual(editor.invoke_result(call), {"ok": True, "value": kick})

        call = editor.start_invoke("dialogs|open", options)
        editor.answer_file_dialog(None)
        self.assertEqual(editor.invoke_result(call), {"ok": True, "value": None})

    def test_save_adds_the_first_extension_and_asks_before_replacing(self):
        editor = self.editor
        options = {"filters": [{"name": "Project", "extensions": ["vorpproj", "json"]}], "defaultPath": self.root}
        song = os.path.join(self.root, "Song")
        call = editor.start_invoke("dialogs|save", options)
        editor.answer_file_dialog(song)
        self.assertEqual(editor.invoke_result(call), {"ok": True, "value": song + ".vorpproj"})

        open(song + ".vorpproj", "w").close()
        for button, chosen in (("No", None), ("Yes", song + ".vorpproj")):
            call = editor.start_invoke("dialogs|save", options)
            editor.answer_file_dialog(song)
            editor.window_id("Confirm Save As")
            if button == "No":
                editor.screenshot("replace-question", "Confirm Save As")
            editor.answer_message_box("Confirm Save As", button)
            self.assertEqual(editor.invoke_result(call), {"ok": True, "value": chosen})


if __name__ == "__main__":
    unittest.main()
