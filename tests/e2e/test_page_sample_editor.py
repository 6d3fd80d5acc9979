"""The sample editor end to end, on a project opened through the native file dialog: selecting waveforms and
samples, editing the key and top key (the list re-sorts, the same sample stays selected), detune, positions
with their messages and the loop mode, leaving a field without changing it, and LOAD SAMPLE of a WAV file chosen
in the dialog; with screenshots of a looped sample and of the keyboard map."""

import json
import math
import os
import struct
import unittest

from selenium.common.exceptions import StaleElementReferenceException
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from harness import EditorTestCase, wait_until
from test_page_library import click_button, click_when_ready, painted_screenshot, page_text

FRAMES = 8000
RATE = 44100


def wav_file(frames, pitch):
    """A mono 16-bit WAV file of a decaying tone."""
    data = b"".join(struct.pack("<h", int(20000 * math.exp(-3 * n / frames) * math.sin(2 * math.pi * pitch * n / RATE)))
                    for n in range(frames))
    fmt = struct.pack("<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def project_sample(path, key, high_key, looped=False):
    return {"rate": RATE, "volume": 200, "detune": 0, "key": key, "highKey": high_key,
            "loopMode": 2 if looped else 0, "loopStart": 2000 if looped else 0, "loopEnd": FRAMES,
            "start": 0, "end": FRAMES, "source": {"type": "audio", "filepath": path}}


class SampleEditor(EditorTestCase):
    def setUp(self):
        super().setUp()
        sounds = os.path.join(self.root, "Sounds")
        os.makedirs(sounds)

        def sound(name, pitch):
            path = os.path.join(sounds, name + ".wav")
            with open(path, "wb") as out:
                out.write(wav_file(FRAMES, pitch))
            return path
        piano = [project_sample(sound("Piano_48", 131), 48, 59, looped=True),
                 project_sample(sound("Piano_60", 262), 60, 71), project_sample(sound("Piano_72", 523), 72, 127)]
        bells = [project_sample(sound("Bells_84", 1047), 84, 127)]
        self.extra_sound = sound("Bells_60", 262)
        project = {"ID": 1250, "name": "Songbook", "waveforms": [
            {"name": "Piano", "source": "", "samples": piano}, {"name": "Bells", "source": "", "samples": bells}]}
        self.project = os.path.join(self.root, "Songbook.vorpaudioproj")
        with open(self.project, "w") as out:
            json.dump(project, out, indent=2)

        click_button(self.editor, "OPEN")
        self.editor.answer_file_dialog(self.project)
        wait_until(lambda: (self.snapshot()["selectedCard"] or {}).get("waveforms"), what="the project to open")
        wait_until(lambda: "Songbook" in [card["name"] for card in self.snapshot()["cards"]], what="its tab")

    # Reading and driving the page.

    def snapshot(self):
        return self.editor.snapshot()

    def selected_sample(self):
        snapshot = self.snapshot()
        waveform = snapshot["selectedCard"]["waveforms"][snapshot["selectedWaveformIndex"]]
        return waveform["samples"][snapshot["selectedSampleIndex"]]

    def card(self):
        return self.snapshot()["cards"][self.snapshot()["selectedCardIndex"]]

    def find(self, xpath):
        """The shown elements at xpath; none while the page replaces them (the caller's wait asks again)."""
        try:
            return [e for e in self.editor.driver.find_elements(By.XPATH, xpath) if e.is_displayed()]
        except StaleElementReferenceException:
            return []

    def field(self, label, tag="input"):
        return wait_until(lambda: self.find("//label[text()='%s']/following::%s[1]" % (label, tag)),
                          what="the field %r" % label)[0]

    def select_waveform(self, index):
        row = "(//li[.//code])[%d]" % (index + 1)
        click_when_ready(self.editor, row, "waveform row %d" % index)
        wait_until(lambda: self.snapshot()["selectedWaveformIndex"] == index, what="waveform %d selected" % index)
        self.wait_shown_selected(row, "waveform row %d" % index)

    def zone_rows(self):
        """[root key, zone, name] of each row of the sample list."""
        return self.editor.driver.execute_script("""
            const heading = [...document.querySelectorAll('h2')].find(h => h.textContent === 'Samples');
            if (!heading) return [];
            return [...heading.nextElementSibling.querySelectorAll('li')].map(
              row => [...row.querySelectorAll('p')].map(text => text.textContent));""")

    def select_sample(self, index):
        row = "(//h2[text()='Samples']/following-sibling::ul[1]/li)[%d]" % (index + 1)
        click_when_ready(self.editor, row, "sample row %d" % index)
        wait_until(lambda: self.snapshot()["selectedSampleIndex"] == index, what="sample %d selected" % index)
        self.wait_shown_selected(row, "sample row %d" % index)

    def wait_shown_selected(self, row, what):
        """Waits for the page to draw the row as selected: the store selects at once, the page a frame later,
        and a command sent in between names what was shown before (the store refuses it as stale)."""
        shown = """const row = document.evaluate(arguments[0], document, null, XPathResult.FIRST_ORDERED_NODE_TYPE,
                                             null).singleNodeValue;
                   return !!row && row.className.includes('_selected');"""
        wait_until(lambda: self.editor.driver.execute_script(shown, row), what="%s shown selected" % what)

    def choose(self, label, option):
        """Picks the option by typing its name on the select, as with the keyboard. (Clicking the option
        through the driver can leave the change unannounced after other fields have been typed into.) Keys
        typed within a second of the last ones extend the same search, so a miss is typed again later."""
        select = self.field(label, "select")

        def picked():
            select.send_keys(option)
            return Select(select).first_selected_option.text == option
        wait_until(picked, step=1.2, what="the option %r of %r" % (option, label))

    def type_into(self, label, text):
        """Replaces the field's text by typing, then leaves the field."""
        field = self.field(label)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.BACKSPACE)
        field.send_keys(text)
        field.send_keys(Keys.TAB)

    def shown_value(self, label):
        return self.field(label).get_attribute("value")

    def message_under(self, label):
        """The error text the field shows, or None."""
        return self.editor.driver.execute_script("""
            const label = [...document.querySelectorAll('label')].find(l => l.textContent === arguments[0]);
            const error = label && label.closest('.mantine-InputWrapper-root')
              .querySelector('.mantine-InputWrapper-error');
            return error ? error.textContent : null;""", label)

    # The tests.

    def test_edits_keys_detune_positions_and_loop_mode(self):
        editor = self.editor
        # Sample names are not kept in projects.
        self.assertEqual(self.zone_rows(), [["C3", "(C-1 \u2014 B3)", "Unnamed"], ["C4", "(C4 \u2014 B4)", "Unnamed"],
                                            ["C5", "(C5 \u2014 G9)", "Unnamed"]])
        self.assertEqual(self.shown_value("Loop Start"), "2000")
        painted_screenshot(editor, "looped-sample")
        # The keyboard map is the page's first canvas, above the panes.
        editor.element_screenshot(editor.driver.find_elements(By.TAG_NAME, "canvas")[0], "keyboard-map")

        self.select_waveform(1)
        self.assertEqual(self.zone_rows(), [["C6", "(C-1 \u2014 G9)", "Unnamed"]])
        self.select_waveform(0)

        # Leaving End of an unchanged sample changes nothing and leaves the card unmodified.
        self.select_sample(1)
        self.field("End").click()
        self.field("End").send_keys(Keys.TAB)
        self.assertFalse(self.card()["isModified"])
        self.assertTrue(not self.field("Loop Start").is_enabled())

        self.choose("Key", "D4")
        wait_until(lambda: self.selected_sample()["key"] == 62, what="the key D4")
        self.assertTrue(self.card()["isModified"])

        self.type_into("Detune", "200")
        wait_until(lambda: self.shown_value("Detune") == "127", what="detune clamped to 127")
        wait_until(lambda: self.selected_sample()["detune"] == 127, what="the store's detune")
        self.assertIn("= +148.828 cents", page_text(editor))

        # Start past End: both fields say so, and the waveform carries the error.
        self.type_into("End", "3000")
        self.type_into("Start", "4000")
        wait_until(lambda: self.message_under("Start") == "Start should be before end", what="the start message")
        self.assertEqual(self.message_under("End"), "End should be after start")
        wait_until(lambda: self.snapshot()["selectedCard"]["waveforms"][0]["hasError"], what="the waveform error")
        self.assertIn("One or more samples have position errors", page_text(editor))
        painted_screenshot(editor, "position-errors")
        self.type_into("Start", "100")
        wait_until(lambda: self.message_under("Start") is None, what="the message to go")
        self.assertIsNone(self.message_under("End"))
        self.assertEqual((self.selected_sample()["start"], self.selected_sample()["end"]), (100, 3000))

        # A top key past the next sample's sorts the list again; the edited sample stays selected.
        self.select_sample(0)
        self.choose("High Key", "E5")
        wait_until(lambda: [row[0] for row in self.zone_rows()] == ["D4", "C3", "C5"],
                   what="the list sorted by top key")
        self.assertEqual(self.snapshot()["selectedSampleIndex"], 1)
        self.assertEqual(self.selected_sample()["sourceLabel"], "Piano_48")
        self.assertEqual(self.shown_value("Loop Start"), "2000")

        self.choose("Loop Mode", "None")
        wait_until(lambda: not self.field("Loop Start").is_enabled(), what="the loop fields disabled")
        self.assertEqual(self.selected_sample()["loopMode"], 0)
        self.choose("Loop Mode", "Forward")
        wait_until(lambda: self.field("Loop Start").is_enabled(), what="the loop fields enabled")
        self.type_into("Loop Start", "1500")
        wait_until(lambda: self.selected_sample()["loopStart"] == 1500, what="the loop start")
        self.assertEqual(self.selected_sample()["loopMode"], 2)
        painted_screenshot(editor, "edited-loop")

    def test_load_sample_adds_the_wav_file_chosen_in_the_dialog(self):
        self.select_waveform(1)
        click_button(self.editor, "LOAD SAMPLE")
        self.editor.answer_file_dialog(self.extra_sound)
        wait_until(lambda: len(self.snapshot()["selectedCard"]["waveforms"][1]["samples"]) == 2,
                   what="the loaded sample")
        names = [row[2] for row in wait_until(lambda: len(self.zone_rows()) == 2 and self.zone_rows(),
                                              what="two sample rows")]
        self.assertIn("Bells_60", names)
        self.assertEqual(self.selected_sample()["frameCount"], FRAMES)
        self.assertTrue(self.card()["isModified"])
        painted_screenshot(self.editor, "loaded-sample")


if __name__ == "__main__":
    unittest.main()
