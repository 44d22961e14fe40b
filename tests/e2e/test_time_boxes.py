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
                self.close_clock(c)
                self.assertEqual(self.saved_time(c), ("05", "30"),
                                 "the clock closed after typing 7 and 3 (%s) saved another "
                                 "time than 05:30" % what)
