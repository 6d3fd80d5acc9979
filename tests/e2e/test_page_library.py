"""The page end to end: the settings alert, the library tab with its groups, order and marks, DELETE, and
new card tabs. The helpers here (card files, a SoundFont bank, readers of the page) serve the dialog tests too."""

import math
import os
import struct
import subprocess
import unittest

from selenium.common.exceptions import (ElementClickInterceptedException, ElementNotInteractableException,
                                        StaleElementReferenceException)
from selenium.webdriver.common.by import By

from harness import EditorTestCase, wait_until


def card_image(card_id, name, waveform_count):
    """The head of a card image: as much as the library lists."""
    text = name.encode("latin-1")
    return b"VORPSROM" + struct.pack("<HH", card_id, len(text)) + text + struct.pack("<H", waveform_count)


def card_dump(card_id, name, waveform_count):
    """The head of a card dump: laid out big-endian, stored with the two bytes of every word exchanged."""
    view = bytearray(32 + 4 * waveform_count)
    struct.pack_into(">H", view, 8, card_id)
    view[13] = waveform_count
    view[14:24] = name.encode("latin-1").ljust(10, b" ")[:10]
    stored = bytearray(len(view))
    stored[0::2], stored[1::2] = view[1::2], view[0::2]
    return bytes(stored)


def _chunk(kind, body):
    return kind + struct.pack("<I", len(body)) + body


def _list(kind, *chunks):
    return _chunk(b"LIST", kind + b"".join(chunks))


def sound_font(instruments, frames=2000):
    """A bank with one sine sample per zone. instruments: [(name, [(low key, high key), ...]), ...]."""
    zone_count = sum(len(zones) for _, zones in instruments)
    samples, headers = b"", b""
    for zone in range(zone_count):
        start = len(samples) // 2
        samples += b"".join(struct.pack("<h", int(12000 * math.sin(2 * math.pi * (zone + 2) * n / 200)))
                            for n in range(frames)) + b"\0" * 92
        headers += struct.pack("<20sIIIIIBbHH", b"s%d" % zone, start, start + frames, start + 100,
                               start + frames - 100, 44100, 60, 0, 0, 1)
    headers += struct.pack("<20sIIIIIBbHH", b"EOS", 0, 0, 0, 0, 0, 0, 0, 0, 0)
    inst, ibag, igen = b"", b"", b""
    bag = zone = 0
    for name, zones in instruments:
        inst += struct.pack("<20sH", name.encode(), bag)
        for low, high in zones:
            ibag += struct.pack("<HH", 2 * bag, 0)
            igen += struct.pack("<Hh", 43, low | high << 8) + struct.pack("<HH", 53, zone)
            bag, zone = bag + 1, zone + 1
    inst += struct.pack("<20sH", b"EOI", bag)
    ibag += struct.pack("<HH", 2 * bag, 0)
    igen += struct.pack("<HH", 0, 0)
    presets = struct.pack("<20sHHHIII", b"Bank", 0, 0, 0, 0, 0, 0) + struct.pack("<20sHHHIII", b"EOP", 0, 0, 1, 0, 0, 0)
    body = (b"sfbk"
            + _list(b"INFO", _chunk(b"ifil", struct.pack("<HH", 2, 1)), _chunk(b"INAM", b"Test bank\0\0\0"))
            + _list(b"sdta", _chunk(b"smpl", samples))
            + _list(b"pdta", _chunk(b"phdr", presets), _chunk(b"pbag", struct.pack("<HHHH", 0, 0, 1, 0)),
                    _chunk(b"pmod", b"\0" * 10), _chunk(b"pgen", struct.pack("<HHHH", 41, 0, 0, 0)),
                    _chunk(b"inst", inst), _chunk(b"ibag", ibag), _chunk(b"imod", b"\0" * 10),
                    _chunk(b"igen", igen), _chunk(b"shdr", headers)))
    return _chunk(b"RIFF", body)


_LIBRARY_ROWS = """
const table = [...document.querySelectorAll('table')]
  .find(t => t.tHead && t.tHead.textContent.includes('Num Waveforms'));
if (!table) return null;
return [...table.tBodies[0].rows].map(row => ({
  cells: [...row.cells].map(cell => cell.textContent.trim()),
  marked: !!row.querySelector('[data-repeated-id]'),
  deletable: [...row.querySelectorAll('button')].some(b => b.textContent.trim() === 'DELETE'),
}));
"""


def library_rows(editor):
    """The library table's body rows: each with its cell texts, its repeated-ID mark and its DELETE button."""
    return editor.driver.execute_script(_LIBRARY_ROWS)


def toolbar_buttons(editor):
    """{label: enabled} of the header's buttons, in their order."""
    buttons = editor.driver.find_elements(By.CSS_SELECTOR, "header button")
    return {button.text.strip(): button.is_enabled() for button in buttons}


def click_when_ready(editor, xpath, what):
    """Clicks the first displayed element at `xpath` once it stays in place, trying again while the page is
    still laying it out."""
    def click():
        for element in editor.driver.find_elements(By.XPATH, xpath):
            try:
                if element.is_displayed() and element.is_enabled() and editor.settled(element):
                    element.click()
                    return True
            except (ElementClickInterceptedException, ElementNotInteractableException, StaleElementReferenceException):
                pass
        return False
    wait_until(click, what=what)


def click_button(editor, label):
    """Clicks the visible button whose label is exactly `label`."""
    click_when_ready(editor, "//button[normalize-space(.)='%s']" % label, "the button %r" % label)


def painted_screenshot(editor, label):
    """A screenshot of the window once the view has drawn the page (a first frame can still be blank)."""
    def take():
        editor.driver.execute_async_script(
            "const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));")
        path = editor.screenshot(label)
        colours = subprocess.run(["convert", path, "-format", "%k", "info:"], capture_output=True, text=True,
                                 timeout=30).stdout.strip()
        return path if colours.isdigit() and int(colours) > 1 else None
    return wait_until(take, step=0.5, what="the window to show the page")


def page_text(editor):
    """The text the page shows (WebKitWebDriver's element text leaves out some of what is drawn)."""
    return editor.driver.execute_script("return document.body.innerText")


def wait_for_page_text(editor, text):
    wait_until(lambda: text in page_text(editor), what="the text %r" % text)


def card_tabs(editor):
    """The tab strip: [(label, active), ...], read in one script, as the page may replace a tab between two
    calls."""
    return [tuple(tab) for tab in editor.driver.execute_script(
        "return [...document.querySelectorAll('[role=tab]')]"
        ".map(tab => [tab.innerText.trim(), tab.getAttribute('aria-selected') === 'true']);")]


SETTINGS_ALERT = "Could not load settings. Please check your settings.json file."
TOOLBAR = ["NEW", "OPEN", "SAVE", "SAVE AS\u2026", "STORE", "IMPORT .BIN"]


class SettingsMissing(EditorTestCase):
    settings = None

    def test_shows_the_alert_and_disables_every_button(self):
        editor = self.editor
        wait_for_page_text(editor, SETTINGS_ALERT)
        alert = editor.driver.execute_script("return document.querySelector('[role=alert]').innerText")
        self.assertEqual(alert.split(), ["Error"] + SETTINGS_ALERT.split())
        self.assertEqual(toolbar_buttons(editor), {label: False for label in TOOLBAR})
        self.assertEqual(card_tabs(editor), [])
        painted_screenshot(editor, "settings-alert")


class Library(EditorTestCase):
    library_files = {
        "Voices.vorpaudio": card_image(900, "Voices", 1),
        "Bells.vorpaudio": card_image(1234, "Bells", 2),
        "Strings.vorpaudio": card_image(1234, "Strings", 3),
        "Factory.vorpaudio": card_image(40, "Factory", 12),
        "Piano.vorpaudio": card_image(551, "Piano ROM", 8),
        "Locked.vorpaudio": card_image(42, "Locked", 1),
        "Organ.bin": card_dump(5, "ORGAN", 4),
        "Dupe.bin": card_dump(1234, "DUPE", 1),
        "notes.txt": "not a card",
        "Upper.VORPAUDIO": card_image(77, "Upper", 1),
    }

    def rows_settled(self, count):
        return wait_until(lambda: (lambda rows: rows if rows and len(rows) == count else None)(
            library_rows(self.editor)), what="%d library rows" % count)

    def test_lists_the_groups_in_order_with_marks(self):
        rows = self.rows_settled(2 + 8)
        self.assertEqual([row["cells"][0] for row in rows], [
            "Preset ROMs", "Factory.vorpaudio", "Piano.vorpaudio",
            "Card ROMs", "Locked.vorpaudio", "Voices.vorpaudio", "Bells.vorpaudio", "Strings.vorpaudio",
            "Organ.bin", "Dupe.bin",
        ])
        entries = {row["cells"][0]: row for row in rows if len(row["cells"]) > 1}
        self.assertEqual(entries["Organ.bin"]["cells"][1:3], ["5", "ORGAN"])
        self.assertEqual({name for name, row in entries.items() if row["marked"]},
                         {"Bells.vorpaudio", "Strings.vorpaudio", "Dupe.bin"})
        self.assertEqual({name for name, row in entries.items() if not row["deletable"]},
                         {"Factory.vorpaudio", "Locked.vorpaudio"})
        folder = self.editor.driver.find_element(By.CSS_SELECTOR, "code").text
        self.assertEqual(folder, self.profile.library)
        self.assertEqual(toolbar_buttons(self.editor), {
            "NEW": True, "OPEN": True, "SAVE": False, "SAVE AS\u2026": False, "STORE": False, "IMPORT .BIN": True})
        painted_screenshot(self.editor, "library")

    def test_delete_answered_yes_removes_the_file_and_its_row(self):
        editor = self.editor
        self.rows_settled(2 + 8)
        click_when_ready(editor, "//tr[td[normalize-space(.)='Voices.vorpaudio']]//button[normalize-space(.)='DELETE']",
                         "the DELETE button of Voices.vorpaudio")
        editor.answer_message_box("Delete card", "Yes")
        editor.answer_message_box("Success", "OK")
        self.assertFalse(os.path.exists(os.path.join(self.profile.library, "Voices.vorpaudio")))
        rows = self.rows_settled(2 + 7)
        self.assertNotIn("Voices.vorpaudio", [row["cells"][0] for row in rows])

    def test_new_twice_opens_two_tabs_and_selects_the_second(self):
        editor = self.editor
        self.rows_settled(2 + 8)
        click_button(editor, "NEW")
        wait_until(lambda: len(card_tabs(editor)) == 2, what="one card tab")
        click_button(editor, "NEW")
        tabs = wait_until(lambda: (lambda t: t if len(t) == 3 else None)(card_tabs(editor)), what="two card tabs")
        self.assertEqual([active for _, active in tabs], [False, False, True])
        snapshot = editor.snapshot()
        self.assertEqual(snapshot["selectedCardIndex"], 1)
        self.assertEqual([card["name"] for card in snapshot["cards"]], ["New Card", "New Card"])
        self.assertEqual([label for label, _ in tabs[1:]], [card["tabName"] for card in snapshot["cards"]])
        # A new card is not modified and has no waveforms yet: only SAVE AS… of the card buttons.
        buttons = toolbar_buttons(editor)
        self.assertEqual((buttons["SAVE"], buttons["SAVE AS\u2026"], buttons["STORE"]), (False, True, False))

        click_when_ready(editor, "//*[@role='tab'][normalize-space(.)='Library']", "the Library tab")
        wait_until(lambda: card_tabs(editor)[0][1], what="the Library tab to be active")
        self.assertEqual(editor.snapshot()["selectedCardIndex"], -1)


if __name__ == "__main__":
    unittest.main()
