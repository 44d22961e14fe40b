"""Driving the real dorvane program on a private X display.

Everything here talks to real processes: the clock under faketime, xdotool
for the pointer and the keyboard, ImageMagick's import for screenshots,
parec on the null sink's monitor for sound, and compose-face for the
pixels the face must show. The desktop itself (Xvfb, openbox, picom,
PulseAudio) comes from scripts/virtual-desktop.sh.

The tests reach all of it through this module (import harness as h); each
part lives in its own module:

  checks         Failure, check, poll, run, end_process
  build          the built program and compose-face
  settings_file  writing and reading the clock's settings file
  xdesk          X windows, input, compositor, panels, monitors, work area
  face           screenshots, compose-face's faces, comparing them
  audio          recording the null sinks, test sounds
  clock          one run of the program (Clock)
"""

from audio import NullSink, RawRecording, Recorder, midi_tone, tone
from build import REPO, compose_face_binary, copy_program, dorvane_binary, find_build_file
from checks import Failure, check, end_process, poll, run
from clock import FAKETIME_LIB, Clock
from face import (CONTROLS, FACE_H, FACE_W, THEME_MENU_INDEX, THEME_WORDS, Face, compare,
                  compose_face, in_rects, screenshot)
from settings_file import SETTINGS_KEYS, default_settings, read_settings, write_settings
from xdesk import (Panel, clear_monitors, click, client_geometry, compositor_running, key,
                   keyboard_grabbed, open_display, pointer, root_colour, screen_size,
                   set_monitors, stacking, start_compositor, stop_compositor, type_text,
                   visible_windows, window_geometry, window_pid, window_types, wm_close,
                   work_area, xdotool)

__all__ = [
    "NullSink", "RawRecording", "Recorder", "midi_tone", "tone",
    "REPO", "compose_face_binary", "copy_program", "dorvane_binary", "find_build_file",
    "Failure", "check", "end_process", "poll", "run",
    "FAKETIME_LIB", "Clock",
    "CONTROLS", "FACE_H", "FACE_W", "THEME_MENU_INDEX", "THEME_WORDS", "Face", "compare",
    "compose_face", "in_rects", "screenshot",
    "SETTINGS_KEYS", "default_settings", "read_settings", "write_settings",
    "Panel", "clear_monitors", "click", "client_geometry", "compositor_running", "key",
    "keyboard_grabbed", "open_display", "pointer", "root_colour", "screen_size",
    "set_monitors", "stacking", "start_compositor", "stop_compositor", "type_text",
    "visible_windows", "window_geometry", "window_pid", "window_types", "wm_close",
    "work_area", "xdotool",
]
