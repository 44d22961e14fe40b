"""The alarm panel's hour and minute boxes as the user types into them: what is
saved after Cancel or an end with the panel open, and the list of items that
drops down while typing."""

import harness as h
from clockcase import ClockCase

HOUR_BOX = (65, 20, 37, 21)
MINUTE_BOX = (105, 20, 37, 21)
APPLY = (85, 69, 50, 19)
CANCEL = (27, 66, 49, 20)


def centre(rect):
    x, y, w, hh = rect
    return x + w // 2, y + hh // 2


class TimeBoxesTest(ClockCase):

    def type_into(self, box, text):
        """Replaces a box's text by typing, without Return."""
        h.click(*self.at(box[0] + 15, box[1] + 10))
        h.key("ctrl+a")
        h.type_text(text)

    def saved_time(self, c):
        s = h.read_settings(c.settings_path)
        return s.get("Heure"), s.get("Minutes")

    def close_clock(self, c):
        self.click_control("close")
        self.assertIsNotNone(c.wait_exit(10), "the close picture did not end the clock")

    def test_an_entry_typed_and_cancelled_is_never_saved(self):
        # The time in effect is 05:30. "7" in the hour box and "3" in the minute box
        # (meant as :30), not applied: neither the save of a change nor the save at the
        # end may write them.
        cases = [("cancelled", True), ("left in the open panel at the end", False)]
        for what, cancel in cases:
            with self.subTest(what):
                for c in self.clocks:
                    c.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
                c = self.start_clock(h.default_settings(Heure="05", Minutes="30"),
                                     at="10:42:05")
                bad, first = self.wait_face("Marine", "1042", "0530")
                self.assertEqual(bad, 0, "start face: %s" % first)
                self.open_alarm_panel()
                self.type_into(HOUR_BOX, "7")
                self.type_into(MINUTE_BOX, "3")
                self.settle(1.5)  # a tick saves what changed
                self.assertEqual(self.saved_time(c), ("05", "30"),
                                 "typing alone changed the saved alarm time")
                if cancel:
                    h.click(*self.at(*centre(CANCEL)))
                    bad, first = self.wait_face("Marine", "1042", "0530", timeout=1.6)
                    self.assertEqual(bad, 0, "after Cancel the face should keep 05:30 and the "
                                     "panel be gone: %d pixels differ; %s" % (bad, first))
                else:
                    # The list of 30 to 39 that "3" dropped down lies over the close picture.
                    h.key("Escape")
                self.close_clock(c)
                self.assertEqual(self.saved_time(c), ("05", "30"),
                                 "the clock closed after typing 7 and 3 (%s) saved another "
                                 "time than 05:30" % what)

    def test_typing_drops_down_the_matching_items_clear_of_the_buttons(self):
        # "1" in the hour box offers 10 to 19, "4" in the minute box 40 to 49: each list
        # opens as the user types and covers neither Apply nor Cancel, and Apply takes
        # the box's text with one click while a list is still open.
        self.start_clock(h.default_settings(Heure="05", Minutes="30"), at="10:42:05")
        self.open_alarm_panel()
        buttons = [(self.left + x, self.top + y, w, hh) for x, y, w, hh in (APPLY, CANCEL)]

        def list_opened_by(box, text):
            """Types text into a box (None: clicks the box's arrow instead)."""
            before = h.visible_windows()
            if text is None:
                h.click(*self.at(box[0] + box[2] - 5, box[1] + 10))
            else:
                h.click(*self.at(box[0] + 15, box[1] + 10))
                h.key("ctrl+a")
                before = h.visible_windows()
                h.type_text(text)
            lists = h.poll(lambda: h.visible_windows() - before, 3)
            self.assertTrue(lists, "%s in the box at %s dropped no list down" %
                            ("the arrow" if text is None else "typing " + text, box[:2]))
            shown = [h.client_geometry(w) for w in lists]
            for g in shown:
                for b in buttons:
                    covered = g[0] < b[0] + b[2] and b[0] < g[0] + g[2] and \
                        g[1] < b[1] + b[3] and b[1] < g[1] + g[3]
                    self.assertFalse(covered, "the list at %s (typed: %s) covers the button at %s" %
                                     (g, text, b))
            return lists

        lists = list_opened_by(MINUTE_BOX, None)  # the box's own list, by its arrow
        h.key("Escape")
        self.assertTrue(h.poll(lambda: not (lists & h.visible_windows()), 3),
                        "Escape did not close the box's own list")
        lists = list_opened_by(HOUR_BOX, "1")
        h.key("Down", "Down", "Return")  # the second item: 11
        self.assertTrue(h.poll(lambda: not (lists & h.visible_windows()), 3),
                        "choosing an item did not close the list")
        list_opened_by(MINUTE_BOX, "4")
        h.click(*self.at(*centre(APPLY)))
        bad, first = self.wait_face("Marine", "1042", "1104", timeout=1.6)
        self.assertEqual(bad, 0, "11 chosen and 4 typed, then one click on Apply: the face "
                         "should show the alarm 11:04 and no panel: %d pixels differ; %s" %
                         (bad, first))
