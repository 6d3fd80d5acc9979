"""The card tabs end to end: the close icon's click also reaching its tab (a middle tab, the last tab, a card with
unsaved changes while its question is open), and a burst of a thousand new cards after which the page still
answers."""

import unittest

from harness import EditorTestCase, wait_until
from test_page_library import card_tabs, click_button, click_when_ready, painted_screenshot

BURST = 1000
# Long enough for a loaded machine, far shorter than the minutes a page rendering every hidden editor took; the
# time itself is measured by the keystroke benchmark.
ANSWER_WAIT = 60


class CardTabs(EditorTestCase):
    def setUp(self):
        super().setUp()
        for count in range(1, 4):
            click_button(self.editor, "NEW")
            wait_until(lambda: len(card_tabs(self.editor)) == count + 1, what="card tab %d" % count)
        self.cards = [card["id"] for card in self.editor.snapshot()["cards"]]

    def select_tab(self, index):
        click_when_ready(self.editor, "(//*[@role='tab'])[%d]" % (index + 2), "card tab %d" % index)
        wait_until(lambda: self.editor.snapshot()["selectedCardIndex"] == index, what="card %d selected" % index)
        # The page shows it too: until then the editor on screen is the one of the tab before.
        wait_until(lambda: self.active_tab() == index + 1, what="tab %d shown" % index)

    def close(self, index):
        click_when_ready(self.editor, "//*[@data-close-card='%d']" % index, "the close icon of tab %d" % index)

    def active_tab(self):
        """The index of the active tab among all tabs (0 is Library), once only one is active."""
        def one_active():
            active = [i for i, (_, selected) in enumerate(card_tabs(self.editor)) if selected]
            return active if len(active) == 1 else None
        return wait_until(one_active, what="one active tab")[0]

    def test_closing_a_middle_tab_makes_the_tab_that_moves_into_its_place_active(self):
        self.select_tab(0)
        self.close(1)
        wait_until(lambda: len(card_tabs(self.editor)) == 3, what="the tab to go")
        snapshot = self.editor.snapshot()
        self.assertEqual([card["id"] for card in snapshot["cards"]], [self.cards[0], self.cards[2]])
        self.assertEqual(snapshot["selectedCardIndex"], 1)
        self.assertEqual(snapshot["selectedCard"]["id"], self.cards[2])
        wait_until(lambda: self.active_tab() == 2, what="the moved tab to be active")

    def test_closing_the_last_tab_shows_library_and_keeps_the_position(self):
        self.select_tab(0)
        self.close(2)
        wait_until(lambda: len(card_tabs(self.editor)) == 3, what="the tab to go")
        snapshot = self.editor.snapshot()
        self.assertEqual(snapshot["selectedCardIndex"], 2)
        self.assertIsNone(snapshot["selectedCard"])
        wait_until(lambda: self.active_tab() == 0, what="the Library tab to be active")
        painted_screenshot(self.editor, "last-tab-closed")

    def test_closing_a_modified_card_makes_it_active_while_its_question_is_open(self):
        self.select_tab(1)
        name = wait_until(lambda: self.editor.driver.execute_script(
            "const found = document.evaluate(\"//label[text()='Name']/following::input[1]\", document, null, 7, null);"
            "for (let i = 0; i < found.snapshotLength; i++) if (found.snapshotItem(i).offsetParent) "
            "return found.snapshotItem(i); return null;"), what="the Name field")
        name.send_keys("x")
        wait_until(lambda: self.editor.snapshot()["cards"][1]["isModified"], what="the card modified")
        self.select_tab(0)
        self.close(1)
        self.editor.window_id("Save Changes")
        self.assertEqual(self.editor.snapshot()["selectedCardIndex"], 1)
        wait_until(lambda: self.active_tab() == 2, what="the closing card's tab to be active")
        self.editor.answer_message_box("Save Changes", "No")
        wait_until(lambda: len(card_tabs(self.editor)) == 3, what="the tab to go")
        self.assertEqual([card["id"] for card in self.editor.snapshot()["cards"]], [self.cards[0], self.cards[2]])


class Burst(EditorTestCase):
    def tabs(self):
        """The number of tabs, and the index of the active ones."""
        return self.editor.driver.execute_script(
            "const tabs = [...document.querySelectorAll('[role=tab]')];"
            "return [tabs.length, tabs.flatMap((t, i) => t.getAttribute('aria-selected') === 'true' ? [i] : [])];")

    def test_a_burst_of_new_cards_leaves_the_page_answering(self):
        editor = self.editor
        editor.wait_for("[role=tab]")
        editor.driver.execute_script(
            "for (let i = 0; i < arguments[0]; i++) window.shellBridge.invoke('store|createNewCard', {});", BURST)
        wait_until(lambda: self.tabs() == [BURST + 1, [BURST]], timeout=ANSWER_WAIT,
                   what="%d card tabs, the last one active" % BURST)
        self.assertEqual(editor.snapshot()["selectedCardIndex"], BURST - 1)

        # The page answers clicks again: the Library tab, then a card's tab.
        for xpath, active in (("//*[@role='tab'][normalize-space(.)='Library']", 0), ("(//*[@role='tab'])[3]", 2)):
            click_when_ready(editor, xpath, "tab %d" % active)
            wait_until(lambda: self.tabs()[1] == [active], timeout=ANSWER_WAIT, what="tab %d to be active" % active)
        self.assertEqual(editor.snapshot()["selectedCardIndex"], 1)
        painted_screenshot(editor, "after-burst")


if __name__ == "__main__":
    unittest.main()
