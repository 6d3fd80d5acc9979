"""The card editor end to end: a project opened through the file dialog, waveforms and samples selected, the
sample fields edited, waveforms dragged, renamed and deleted, and a WAV file loaded as a new sample."""

import json
import math
import os
import struct
import subprocess
import unittest
import wave

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

from harness import ARTEFACTS, EditorTestCase, wait_until

WAVEFORM_NAMES = ["Piano", "Bells", "Choir", "Strings", "Organ"]


def write_wav(path, frame_count, rate=44100, period=200):
    """A mono 16-bit WAV file holding a decaying tone."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = (int(20000 * math.exp(-3 * n / frame_count) * math.sin(2 * math.pi * n / period))
                  for n in range(frame_count))
        out.writeframes(b"".join(struct.pack("<h", f) for f in frames))


def sample_record(path, key, high_key, frame_count, loop=None):
    return {"rate": 44100, "volume": 0, "detune": 0, "key": key, "highKey": high_key,
            "loopMode": 2 if loop else 0, "loopStart": loop[0] if loop else 0,
            "loopEnd": loop[1] if loop else frame_count, "start": 0, "end": frame_count,
            "source": {"type": "audio", "filepath": path}}


class CardEditor(EditorTestCase):
    def setUp(self):
        super().setUp()
        self.sounds = os.path.join(self.profile.home, "Sounds")
        os.makedirs(self.sounds)
        self.project = self.write_project()
        self.open_project()

    # The project and the page.

    def write_project(self):
        def wav(name, frame_count):
            path = os.path.join(self.sounds, name + ".wav")
            write_wav(path, frame_count)
            return path

        waveforms = [{"name": WAVEFORM_NAMES[0], "samples": [
            sample_record(wav("Piano_C3", 8000), 48, 59, 8000, loop=(2000, 7000)),
            sample_record(wav("Piano_C5", 6000), 72, 127, 6000)]}]
        for index, name in enumerate(WAVEFORM_NAMES[1:]):
            waveforms.append({"name": name, "samples": [sample_record(wav(name, 3000 + index), 60, 127, 3000 + index)]})
        path = os.path.join(self.profile.home, "Pads.vorpaudioproj")
        with open(path, "w") as out:
            json.dump({"ID": 1000, "name": "Pads", "waveforms": waveforms}, out, indent=2)
        return path

    def open_project(self):
        self.button("OPEN").click()
        self.editor.answer_file_dialog(self.project)
        wait_until(lambda: self.snapshot()["selectedCard"], what="the opened card")
        self.editor.wait_for_text("Piano")

    def snapshot(self):
        return self.editor.snapshot()

    def selected_sample(self):
        s = self.snapshot()
        return s["selectedCard"]["waveforms"][s["selectedWaveformIndex"]]["samples"][s["selectedSampleIndex"]]

    def visible(self, xpath):
        return [e for e in self.editor.driver.find_elements(By.XPATH, xpath) if e.is_displayed()]

    def button(self, label):
        return wait_until(lambda: self.visible("//button[.//span[text()='%s']]" % label), what=label)[0]

    def field(self, label, tag="input"):
        return wait_until(lambda: self.visible("//label[text()='%s']/following::%s[1]" % (label, tag)),
                          what="the field " + label)[0]

    def waveform_rows(self):
        return self.visible("//li[.//code]")

    def zone_rows(self):
        return self.visible("//h2[text()='Samples']/following::ul[1]/li")

    def leave_field(self):
        self.field("Source").click()

    def type_into(self, label, text):
        element = self.field(label)
        element.click()
        element.send_keys(Keys.CONTROL, "a")
        element.send_keys(Keys.BACKSPACE)
        if text:
            element.send_keys(text)
        return element

    def select_waveform(self, index):
        self.waveform_rows()[index].click()
        wait_until(lambda: self.snapshot()["selectedWaveformIndex"] == index, what="waveform %d selected" % index)

    def select_sample(self, index):
        self.zone_rows()[index].click()
        wait_until(lambda: self.snapshot()["selectedSampleIndex"] == index, what="sample %d selected" % index)

    def waveform_names(self):
        return [w["name"] for w in self.snapshot()["selectedCard"]["waveforms"]]

    def save_crop(self, window_png, element, label):
        """Cuts an element out of a window screenshot and keeps it as an artefact of its own."""
        rect = element.rect
        path = os.path.join(ARTEFACTS, "%s-%s.png" % (self.editor.name, label))
        geometry = "%dx%d+%d+%d" % (rect["width"], rect["height"], rect["x"], rect["y"])
        subprocess.run(["convert", window_png, "-crop", geometry, "+repage", path], check=True, timeout=30)
        return path

    # The tests.

    def test_shows_a_looped_sample_and_the_keyboard_map(self):
        self.select_waveform(0)
        self.editor.wait_for_text("(C-1 \u2014 B3)")
        self.editor.wait_for_text("(C4 \u2014 G9)")
        self.assertEqual(self.field("Loop Mode", "select").get_attribute("value"), "2")
        self.assertEqual(self.field("End").get_attribute("value"), "8000")
        self.assertEqual(self.field("Sample rate").get_attribute("value"), "44100")
        self.assertTrue(self.field("Loop Start").is_enabled())
        window = self.editor.screenshot("looped-sample")
        keyboard = self.visible("//canvas")[0]
        self.save_crop(window, keyboard, "keyboard-map")

    def test_edits_the_sample_fields(self):
        self.select_waveform(0)
        self.select_sample(1)
        second = self.selected_sample()["id"]

        Select(self.field("Key", "select")).select_by_value("74")
        wait_until(lambda: self.selected_sample()["key"] == 74, what="the key")

        # A lower top key sorts the sample first; it stays the selected one.
        Select(self.field("High Key", "select")).select_by_value("40")
        wait_until(lambda: self.snapshot()["selectedSampleIndex"] == 0, what="the sample sorted first")
        self.assertEqual(self.selected_sample()["id"], second)
        self.assertEqual(self.selected_sample()["highKey"], 40)
        self.editor.wait_for_text("(C-1 \u2014 E2)")

        self.type_into("Detune", "200")
        wait_until(lambda: self.selected_sample()["detune"] == 200, what="detune 200 while typing")
        self.leave_field()
        wait_until(lambda: self.selected_sample()["detune"] == 127, what="detune clamped on leaving")
        self.editor.wait_for_text("= +148.828 cents")
        self.assertEqual(self.field("Detune").get_attribute("value"), "127")

        # The first sample of 6000 frames: a start after its end is refused with the model's words.
        self.type_into("Start", "5000")
        self.type_into("End", "4000")
        self.leave_field()
        wait_until(lambda: self.selected_sample()["end"] == 4000, what="the end")
        error = self.selected_sample()["startError"] or self.selected_sample()["endError"]
        self.assertTrue(error)
        self.editor.wait_for_text(error)

        Select(self.field("Loop Mode", "select")).select_by_value("2")
        wait_until(lambda: self.selected_sample()["loopMode"] == 2, what="the loop")
        wait_until(lambda: self.field("Loop End").is_enabled(), what="the loop fields enabled")
        Select(self.field("Loop Mode", "select")).select_by_value("0")
        wait_until(lambda: not self.field("Loop End").is_enabled(), what="the loop fields disabled")

    def test_leaving_an_end_on_the_frame_count_changes_nothing(self):
        self.select_waveform(1)
        self.assertFalse(self.snapshot()["cards"][0]["isModified"])
        self.field("End").click()
        self.leave_field()
        self.assertEqual(self.field("End").get_attribute("value"), "3000")
        self.assertEqual(self.selected_sample()["end"], 3000)
        self.assertFalse(self.snapshot()["cards"][0]["isModified"])

    def test_drags_renames_and_deletes_waveforms(self):
        rows = self.waveform_rows()
        ActionChains(self.editor.driver).move_to_element(rows[4]).click_and_hold().move_to_element(rows[1]) \
            .release().perform()
        wait_until(lambda: self.waveform_names() == ["Piano", "Bells", "Organ", "Choir", "Strings"],
                   what="Organ moved after Bells")
        self.assertEqual(self.snapshot()["selectedWaveformIndex"], 2)

        # A press that ends outside the list leaves nothing armed: the next release over a row moves nothing.
        rows = self.waveform_rows()
        ActionChains(self.editor.driver).move_to_element(rows[0]).click_and_hold().move_by_offset(700, 300) \
            .release().perform()
        ActionChains(self.editor.driver).move_to_element(self.field("Name")).click_and_hold() \
            .move_to_element(self.waveform_rows()[3]).release().perform()
        self.assertEqual(self.waveform_names(), ["Piano", "Bells", "Organ", "Choir", "Strings"])

        self.visible("//button[@aria-label='Rename this waveform']")[3].click()
        self.editor.wait_for_text("Rename waveform")
        field = wait_until(lambda: self.visible("//input[@placeholder='New name']"), what="the rename field")[0]
        wait_until(lambda: self.editor.driver.switch_to.active_element == field, what="the rename field focused")
        self.assertEqual(field.get_attribute("value"), "Choir")
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.BACKSPACE)
        field.send_keys(Keys.ENTER)
        wait_until(lambda: self.waveform_names()[3] == "", what="the empty name")

        self.visible("//button[@aria-label='Delete this waveform']")[1].click()
        self.editor.wait_for_text("Are you sure you want to delete this waveform?")
        self.button("DELETE").click()
        wait_until(lambda: self.waveform_names() == ["Piano", "Organ", "", "Strings"], what="Bells deleted")
        self.assertTrue(self.snapshot()["cards"][0]["isModified"])

    def test_loads_a_sample_from_a_wav_file(self):
        path = os.path.join(self.sounds, "Flute_A4.wav")
        write_wav(path, 5000)
        self.select_waveform(3)
        self.button("LOAD SAMPLE").click()
        self.editor.answer_file_dialog(path)
        wait_until(lambda: len(self.snapshot()["selectedCard"]["waveforms"][3]["samples"]) == 2,
                   what="the loaded sample")
        loaded = self.selected_sample()
        self.assertEqual((loaded["name"], loaded["key"], loaded["end"], loaded["frameCount"]),
                         ("Flute_A4", 69, 5000, 5000))
        self.editor.wait_for_text("Flute_A4")
        self.assertEqual(self.field("End").get_attribute("value"), "5000")
        self.field("End").click()
        self.leave_field()
        self.assertEqual(self.selected_sample()["end"], 5000)
        self.editor.screenshot("loaded-sample")


if __name__ == "__main__":
    unittest.main()
