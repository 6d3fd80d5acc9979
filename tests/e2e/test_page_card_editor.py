"""The card editor end to end, on a new card: waveforms added, selected, dragged to another place (also a press
that ends outside the list) with the drop marker under the row the pointer is over, renamed to an empty name and
deleted; the keyboard map and the waveform view drawn again after another tab was shown; and the screenshots of
the editor."""

import os
import re
import subprocess
import unittest

from selenium.common.exceptions import ElementClickInterceptedException, StaleElementReferenceException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from harness import EditorTestCase, wait_until
from test_page_library import click_button
from test_page_sample_editor import wav_file

ACCENT = "#571EAE"

_SHOWN_CANVASES = """
return [...document.querySelectorAll('canvas')].filter(c => c.offsetParent).map(c => {
  const r = c.getBoundingClientRect();
  return [Math.round(r.width), Math.round(r.height)];
});"""


def colours_in(path, box):
    """The colours of the screenshot at `path` within box (x, y, width, height), as #RRGGBB texts."""
    x, y, width, height = (round(v) for v in box)
    histogram = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                                "-format", "%c", "histogram:info:"], capture_output=True, text=True, check=True,
                               timeout=30).stdout
    return set(re.findall(r"#[0-9A-F]{6}", histogram))


def colour_count(path):
    counted = subprocess.run(["convert", path, "-format", "%k", "info:"], capture_output=True, text=True,
                             check=True, timeout=30).stdout.strip()
    return int(counted)


class WaveformList(EditorTestCase):
    def setUp(self):
        super().setUp()
        self.click(lambda: self.button("NEW"), "NEW")
        wait_until(lambda: self.snapshot()["selectedCard"], what="the new card")
        self.editor.wait_for_text("No waveforms")

    def snapshot(self):
        return self.editor.snapshot()

    def visible(self, xpath):
        """The shown elements; none while the page replaces them (the caller's wait asks again)."""
        try:
            return [e for e in self.editor.driver.find_elements(By.XPATH, xpath) if e.is_displayed()]
        except StaleElementReferenceException:
            return []

    def button(self, label, index=0):
        return wait_until(lambda: self.visible("//button[.//span[text()='%s']]" % label), what=label)[index]

    def click(self, find, what):
        """Clicks the element that find() gives once it stays in place, and no closing dialog's overlay lies
        over it."""
        def clicked():
            try:
                element = find()
                if not self.editor.settled(element):
                    return False
                element.click()
                return True
            except (ElementClickInterceptedException, StaleElementReferenceException, IndexError):
                return False
        wait_until(clicked, what="a click on " + what)

    def waveform_rows(self):
        return self.visible("//li[.//code]")

    def waveform_names(self):
        return [w["name"] for w in self.snapshot()["selectedCard"]["waveforms"]]

    def add_waveforms(self, names):
        # The toolbar's NEW comes first, the waveform list's second.
        for count, name in enumerate(names, start=1):
            self.click(lambda: self.button("NEW", 1), "the list's NEW")
            wait_until(lambda: len(self.waveform_rows()) == count, what="waveform %d" % count)
            self.rename(count - 1, name)

    def rename(self, index, name):
        self.click(lambda: self.visible("//button[@aria-label='Rename this waveform']")[index], "a rename icon")
        field = wait_until(lambda: self.visible("//input[@placeholder='New name']"), what="the rename field")[0]
        wait_until(lambda: self.editor.driver.switch_to.active_element == field, what="the rename field focused")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.BACKSPACE)
        if name:
            field.send_keys(name)
        field.send_keys(Keys.ENTER)
        wait_until(lambda: self.waveform_names()[index] == name, what="the name %r" % name)
        wait_until(lambda: not self.visible("//input[@placeholder='New name']"), what="the rename dialog to close")

    def drag(self, source, target):
        ActionChains(self.editor.driver).move_to_element(source).click_and_hold().move_to_element(target) \
            .release().perform()

    def box(self, element):
        return self.editor.driver.execute_script(
            "const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height];", element)

    def shown_canvases(self):
        """[width, height] of the keyboard map's canvas, then the waveform view's, as laid out."""
        return self.editor.driver.execute_script(_SHOWN_CANVASES)

    def test_the_drop_marker_follows_the_pointer_while_a_waveform_is_dragged(self):
        self.add_waveforms(["Piano", "Bells", "Choir", "Strings"])
        rows = self.waveform_rows()
        ActionChains(self.editor.driver).move_to_element(rows[0]).click_and_hold().move_to_element(rows[2]) \
            .perform()
        # The row under the pointer shows the 4 px accent line along its bottom, and no other row does.
        self.editor.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        path = self.editor.screenshot("drop-marker")
        x, y, width, height = self.box(rows[2])
        self.assertEqual(colours_in(path, (x + 10, y + height - 4, 80, 4)), {ACCENT})
        for other in (1, 3):
            x, y, width, height = self.box(rows[other])
            self.assertNotIn(ACCENT, colours_in(path, (x + 10, y + height - 4, 80, 4)), "row %d" % other)

        ActionChains(self.editor.driver).move_to_element(rows[3]).perform()
        self.editor.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
        path = self.editor.screenshot("drop-marker-moved")
        x, y, width, height = self.box(rows[3])
        self.assertEqual(colours_in(path, (x + 10, y + height - 4, 80, 4)), {ACCENT})
        ActionChains(self.editor.driver).release().perform()
        wait_until(lambda: self.waveform_names() == ["Bells", "Choir", "Strings", "Piano"], what="Piano moved last")
        path = self.editor.screenshot("after-drop")
        for row in self.waveform_rows()[:3]:
            x, y, width, height = self.box(row)
            self.assertNotIn(ACCENT, colours_in(path, (x + 10, y + height - 4, 80, 4)))

    def test_keyboard_map_and_waveform_view_are_drawn_again_after_another_tab(self):
        wav = os.path.join(self.root, "Piano_C4.wav")
        with open(wav, "wb") as out:
            out.write(wav_file(4000, 262))
        self.add_waveforms(["Piano"])
        click_button(self.editor, "LOAD SAMPLE")
        self.editor.answer_file_dialog(wav)
        wait_until(lambda: self.snapshot()["selectedSampleIndex"] == 0, what="the loaded sample")

        def drawn(label):
            canvases = wait_until(lambda: (lambda c: c if len(c) == 2 and c[0][1] > 0 and c[1][1] > 0 else None)(
                self.shown_canvases()), fail=False, what="two canvases") or self.shown_canvases()
            self.assertEqual([height for _, height in canvases], [50, 100], label)
            self.assertGreater(min(width for width, _ in canvases), 500, label)
            self.editor.driver.execute_async_script("requestAnimationFrame(() => requestAnimationFrame(arguments[0]))")
            for canvas, name in zip(self.editor.driver.find_elements(By.TAG_NAME, "canvas"), ("keyboard", "view")):
                if canvas.is_displayed():
                    shot = self.editor.element_screenshot(canvas, "%s-%s" % (label, name))
                    self.assertGreater(colour_count(shot), 3, "%s %s" % (label, name))
        drawn("first-shown")

        library = "//*[@role='tab'][normalize-space(.)='Library']"
        self.click(lambda: self.visible(library)[0], "the Library tab")
        wait_until(lambda: self.snapshot()["selectedCardIndex"] == -1, what="the Library tab")
        self.click(lambda: self.visible("//*[@role='tab'][contains(., 'Unsaved')]")[0], "the card's tab")
        wait_until(lambda: self.snapshot()["selectedCardIndex"] == 0, what="the card again")
        drawn("shown-again")

    def test_drags_renames_and_deletes_waveforms(self):
        self.add_waveforms(["Piano", "Bells", "Choir", "Strings", "Organ"])
        self.editor.wait_for_text("005")
        self.editor.screenshot("waveform-list")

        self.drag(self.waveform_rows()[4], self.waveform_rows()[1])
        wait_until(lambda: self.waveform_names() == ["Piano", "Bells", "Organ", "Choir", "Strings"],
                   what="Organ moved after Bells")
        self.assertEqual(self.snapshot()["selectedWaveformIndex"], 2)

        self.drag(self.waveform_rows()[1], self.waveform_rows()[4])
        wait_until(lambda: self.waveform_names() == ["Piano", "Organ", "Choir", "Strings", "Bells"],
                   what="Bells moved after Strings")
        self.assertEqual(self.snapshot()["selectedWaveformIndex"], 4)

        # A press that ends outside the list leaves nothing armed: a later release over a row moves nothing.
        rows = self.waveform_rows()
        ActionChains(self.editor.driver).move_to_element(rows[0]).click_and_hold().move_by_offset(700, 300) \
            .release().perform()
        name_field = self.visible("//label[text()='Name']/following::input[1]")[0]
        self.drag(name_field, self.waveform_rows()[3])
        self.assertEqual(self.waveform_names(), ["Piano", "Organ", "Choir", "Strings", "Bells"])

        self.rename(2, "")
        self.assertEqual(self.waveform_rows()[2].text.split("\n")[0], "003")

        self.click(lambda: self.visible("//button[@aria-label='Delete this waveform']")[1], "a delete icon")
        self.editor.wait_for_text("Are you sure you want to delete this waveform?")
        self.click(lambda: self.button("DELETE"), "DELETE")
        wait_until(lambda: self.waveform_names() == ["Piano", "", "Strings", "Bells"], what="Organ deleted")
        self.editor.screenshot("after-delete")


if __name__ == "__main__":
    unittest.main()
