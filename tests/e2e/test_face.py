"""What the clock shows: the face at its place, blended over the desktop,
a theme chosen from the menu, and new alarm digits after Apply."""

import harness as h
from clockcase import ClockCase


class FaceTest(ClockCase):

    def test_face_at_stored_position_blended_over_desktop(self):
        c = self.start_clock(h.default_settings(Couleur="Pomme", Heure="06", Minutes="45"),
                             at="10:42:05")
        for wid in c.windows():
            g = h.window_geometry(wid)
            self.assertEqual(g, (300, 200, h.FACE_W, h.FACE_H),
                             "window %d geometry %s" % (wid, g))
        bad, first = self.wait_face("Pomme", "1042", "0645")
        self.assertEqual(bad, 0, "%d face pixels differ from compose-face blended over the "
                         "root colour; %s" % (bad, first))
        # Around the face the desktop shows through untouched.
        shot = h.screenshot()
        root = h.root_colour()
        for x, y in ((299, 199), (300 + h.FACE_W, 200 + h.FACE_H), (299, 270), (400, 199)):
            self.assertEqual(shot.getpixel((x, y)), root, "desktop pixel at %d,%d" % (x, y))

    def test_the_colon_shows_its_whole_animation(self):
        # The colon's art reaches column 9 of its 12 x 32 frames: a control of the
        # form's 9 x 27 would cut that column off.
        self.start_clock(h.default_settings(Couleur="Marine"), at="10:42:05")
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "start face: %s" % first)
        expected = h.compose_face("Marine", "1042", "0730").on_screen(h.root_colour())
        colon_x, colon_y = h.CONTROLS["colon"][:2]
        edge = (colon_x + 9, colon_y, 1, 32)

        def edge_drawn():
            return h.compare(h.screenshot(), self.left, self.top, expected, region=edge)[0] > 0
        self.assertTrue(h.poll(edge_drawn, 3.0), "the colon's right edge (column 9 of its "
                        "animation) never shows")

    def test_theme_from_menu_shows_within_a_second(self):
        self.start_clock(h.default_settings(Couleur="Marine"), at="10:42:05")
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "start face: %s" % first)
        for word in ("Grenadine", "Anthracite"):
            self.choose_theme(word)
            bad, first = self.wait_face(word, "1042", "0730", timeout=1.6)
            self.assertEqual(bad, 0, "theme %s not shown within about a second: %d pixels "
                             "differ; %s" % (word, bad, first))

    def test_apply_changes_the_small_digits(self):
        self.start_clock(h.default_settings(Heure="07", Minutes="30"), at="10:42:05")
        bad, first = self.wait_face("Marine", "1042", "0730")
        self.assertEqual(bad, 0, "start face: %s" % first)
        self.open_alarm_panel()
        self.set_box(65 + 15, 20 + 10, "06")
        self.set_box(105 + 15, 20 + 10, "45")
        h.click(*self.at(85 + 25, 69 + 9))
        bad, first = self.wait_face("Marine", "1042", "0645", timeout=1.6)
        self.assertEqual(bad, 0, "alarm digits 06:45 not on the face about a second after "
                         "Apply: %d pixels differ; %s" % (bad, first))

    def test_a_typed_digit_is_what_apply_takes(self):
        # One digit is padded in both boxes, whether it is ended with Return or not, and
        # one click on Apply takes it: no list of items completes it or covers Apply.
        cases = [("1", "5", True, "0105"), ("5", "7", False, "0507"), ("7", "0", True, "0700")]
        for hour, minute, with_return, shown in cases:
            with self.subTest(hour=hour, minute=minute, with_return=with_return):
                for c in self.clocks:
                    c.stop()
                h.poll(lambda: not h.visible_windows("^Dorvane$"), 5)
                self.start_clock(h.default_settings(Heure="08", Minutes="30"), at="10:42:05")
                bad, first = self.wait_face("Marine", "1042", "0830")
                self.assertEqual(bad, 0, "start face: %s" % first)
                self.open_alarm_panel()
                for x, text in ((65 + 15, hour), (105 + 15, minute)):
                    h.click(*self.at(x, 20 + 10))
                    h.key("ctrl+a")
                    h.type_text(text)
                    if with_return:
                        h.key("Return")
                h.click(*self.at(85 + 25, 69 + 9))
                bad, first = self.wait_face("Marine", "1042", shown, timeout=1.6)
                self.assertEqual(bad, 0, "after typing %s and %s and one click on Apply the "
                                 "face should show the alarm %s and no panel: %d pixels "
                                 "differ; %s" % (hour, minute, shown, bad, first))

    def test_cancel_keeps_the_alarm_digits(self):
        self.start_clock(h.default_settings(Heure="07", Minutes="30"), at="10:42:05")
        self.open_alarm_panel()
        self.set_box(65 + 15, 20 + 10, "06")
        h.click(*self.at(27 + 24, 66 + 10))
        bad, first = self.wait_face("Marine", "1042", "0730", timeout=1.6)
        self.assertEqual(bad, 0, "after Cancel the face should keep 07:30 and the panel be "
                         "gone: %d pixels differ; %s" % (bad, first))

    def test_without_a_compositor_the_face_is_cut_to_its_shape(self):
        self.start_clock(h.default_settings(Couleur="Pomme"), at="10:42:05")
        bad, first = self.wait_face("Pomme", "1042", "0730")
        self.assertEqual(bad, 0, "start face: %s" % first)
        expected = h.compose_face("Pomme", "1042", "0730").cut_to_shape(h.root_colour())
        last = [None]

        def cut():
            last[0] = h.compare(h.screenshot(), self.left, self.top, expected,
                                masks=list(h.CONTROLS.values()))
            return last[0][0] == 0
        try:
            h.stop_compositor()
            self.assertTrue(h.poll(cut, 3, interval=0.1),
                            "without a compositor the face should be cut to its shape, the "
                            "desktop showing at its corners: %d pixels differ; %s" % last[0])
        finally:
            h.start_compositor()
        bad, first = self.wait_face("Pomme", "1042", "0730", timeout=3)
        self.assertEqual(bad, 0, "with the compositor back the edges should be soft again: "
                         "%d pixels differ; %s" % (bad, first))
