"""The page's dialogs end to end: importing waveforms from a SoundFont bank through the import dialog, and
storing a card into the library behind the busy dialog."""

import os
import unittest

from selenium.webdriver.common.by import By

from harness import EditorTestCase, wait_until
from test_page_library import click_button, click_when_ready, painted_screenshot, page_text, sound_font

IMPORT_DIALOG = "Import waveforms"

_IMPORT_ROWS = """
const dialog = [...document.querySelectorAll('section[role=dialog]')]
  .find(d => d.textContent.includes(arguments[0]));
if (!dialog || !dialog.querySelector('tbody')) return null;
return [...dialog.querySelector('tbody').rows].map(row => {
  const box = row.querySelector('input[type=checkbox]');
  return {
    cells: [...row.cells].slice(1).map(cell => cell.textContent.trim()),
    box: box ? box.checked : null,
    struck: getComputedStyle(row.cells[2]).textDecorationLine.includes('line-through'),
  };
});
"""


def import_rows(editor):
    """The rows of the open import dialog: cell texts after the first, tick (None: no box), struck through."""
    return editor.driver.execute_script(_IMPORT_ROWS, IMPORT_DIALOG)


def dialog_open(editor, title):
    return editor.driver.execute_script(
        "return [...document.querySelectorAll('section[role=dialog]')].some(d => d.textContent.includes(arguments[0]))",
        title)


def click_dialog_button(editor, label):
    click_when_ready(editor, "//section[@role='dialog']//button[normalize-space(.)='%s']" % label,
                     "the dialog's button %r" % label)


class ImportAndStore(EditorTestCase):
    def setUp(self):
        super().setUp()
        self.bank = os.path.join(self.root, "Bank.sf2")
        with open(self.bank, "wb") as out:
            # "Broken" has two zones ending on the same key: overlapping zones, an error.
            out.write(sound_font([("Piano", [(0, 60), (61, 127)]), ("Broken", [(0, 60), (30, 60)]),
                                  ("Flute", [(0, 127)])]))

    def import_bank(self):
        editor = self.editor
        click_button(editor, "NEW")
        wait_until(lambda: editor.snapshot()["selectedCard"], what="the new card")
        click_button(editor, "IMPORT")
        editor.answer_file_dialog(self.bank)
        return wait_until(lambda: import_rows(editor), what="the waveforms of the bank")

    def test_import_offers_the_waveforms_without_errors_and_adds_the_ticked_ones(self):
        editor = self.editor
        rows = self.import_bank()
        self.assertEqual([row["cells"] for row in rows], [["1", "Piano", "2"], ["2", "Broken", "2"],
                                                          ["3", "Flute", "1"]])
        self.assertEqual([row["box"] for row in rows], [True, None, True])
        self.assertEqual([row["struck"] for row in rows], [False, True, False])
        select_all = editor.driver.find_element(By.CSS_SELECTOR, "section[role=dialog] thead input[type=checkbox]")
        self.assertTrue(select_all.is_selected())
        painted_screenshot(editor, "import-dialog")

        click_dialog_button(editor, "IMPORT")
        wait_until(lambda: not dialog_open(editor, IMPORT_DIALOG), what="the import dialog to close")
        snapshot = editor.snapshot()
        self.assertEqual([w["name"] for w in snapshot["selectedCard"]["waveforms"]], ["Piano", "Flute"])
        self.assertEqual(snapshot["importWaveformsState"], "idle")

    def test_escape_cancels_the_import(self):
        editor = self.editor
        self.import_bank()
        editor.driver.find_element(By.CSS_SELECTOR, "section[role=dialog]").send_keys("\ue00c")  # Escape
        wait_until(lambda: not dialog_open(editor, IMPORT_DIALOG), what="the import dialog to close")
        snapshot = editor.snapshot()
        self.assertEqual(snapshot["selectedCard"]["waveforms"], [])
        self.assertIsNone(snapshot["loadedWaveforms"])

    def test_store_writes_the_card_image_into_the_library(self):
        editor = self.editor
        self.import_bank()
        click_dialog_button(editor, "IMPORT")
        wait_until(lambda: editor.snapshot()["canExportSelectedCard"], what="a card that can be stored")
        click_button(editor, "STORE")
        editor.answer_message_box("Success", "OK")
        image = os.path.join(self.profile.library, "New Card.vorpaudio")
        self.assertTrue(os.path.exists(image))
        with open(image, "rb") as stored:
            self.assertEqual(stored.read(8), b"VORPSROM")
        wait_until(lambda: not dialog_open(editor, "Store card to library"), what="the busy dialog to close")

        click_when_ready(editor, "//*[@role='tab'][normalize-space(.)='Library']", "the Library tab")
        wait_until(lambda: "New Card.vorpaudio" in page_text(editor), what="the stored card in the library")


if __name__ == "__main__":
    unittest.main()
