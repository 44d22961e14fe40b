"""The alarm's onset under Wine, taken apart (see alarm-onset.sh): for each of MINUTES alarm
minutes a clock is started with its alarm at the next minute at least 40 s away, its sound
an MP3 (a copy of the bundled alarm.mp3, the loop box ticked), and the first sound after the
minute is looked for in the recording of the private PulseAudio's null sink; the clock's
tick log tells when its tick in the alarm minute began. Then a bare MCI program
(bare_mci_alarm.exe) plays the same file at a chosen instant, RUNS times each way: opened
ahead, opened and paused ahead, opened at the instant. Prints each onset and the medians."""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "wine"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
import check_alarm_minutes as alarm  # noqa: E402
import harness as h  # noqa: E402

WINE, EXE, BARE, WORK = sys.argv[1:5]
PREFIX = os.environ["WINEPREFIX"]
MINUTES = int(os.environ.get("MINUTES", "3"))
RUNS = int(os.environ.get("RUNS", "3"))


def ms(values):
    values = [v for v in values if v is not None]
    if not values:
        return "none"
    return "%.0f ms (median of %s)" % (statistics.median(values) * 1000,
                                       ", ".join("%.0f" % (v * 1000) for v in values))


def main():
    os.makedirs(WORK, exist_ok=True)
    mp3 = os.path.join(WORK, "alarme.mp3")
    with open(os.path.join(os.path.dirname(EXE), "alarm.mp3"), "rb") as f, open(mp3, "wb") as g:
        g.write(f.read())
    ticks = os.path.join(WORK, "ticks.log")
    os.environ["DORVANE_TICK_LOG"] = ticks
    log = open(os.path.join(WORK, "clock.log"), "ab")
    recorder = h.Recorder()
    onsets, late = [], []
    try:
        for _ in range(MINUTES):
            minute = alarm.next_minute(40)
            alarm.write_key(WINE, PREFIX, WORK, "onset", alarm.settings(minute, mp3, True))
            if os.path.exists(ticks):
                os.remove(ticks)
            clock = alarm.Clock(WINE, PREFIX, EXE, log)
            alarm.wait_recorded(recorder, minute + 4)
            start = alarm.mono(minute)
            heard = recorder.first_sound(since=start - 0.5, until=start + 3)
            onsets.append(None if heard is None else heard - start)
            clock.end()
            with open(ticks) as f:
                after = [int(line) / 1000 - minute for line in f if int(line) >= minute * 1000]
            late.append(after[0] if after else None)
            print("clock: onset %s, its tick %s after the minute" % (
                "none" if heard is None else "%.0f ms" % ((heard - start) * 1000),
                "none" if not after else "%.0f ms" % (after[0] * 1000)), flush=True)
        bare = {mode: alarm.bare_onsets(recorder, WINE, PREFIX, BARE, mp3, mode, runs=RUNS)
                for mode in ("open-first", "pause-first", "open-at-instant")}
    finally:
        recorder.stop()
    print("\nthe clock's onset: %s" % ms(onsets))
    print("the clock's tick in the alarm minute: %s after the minute" % ms(late))
    print("bare MCI program, the file opened ahead: %s" % ms(bare["open-first"]))
    print("bare MCI program, opened and paused ahead: %s" % ms(bare["pause-first"]))
    print("bare MCI program, opened at the instant: %s" % ms(bare["open-at-instant"]))
    clock_ms = [v for v in onsets if v is not None]
    if clock_ms and bare["open-first"]:
        print("the clock beyond the bare program opened ahead: %.0f ms" % (
            (statistics.median(clock_ms) - statistics.median(bare["open-first"])) * 1000))


main()
