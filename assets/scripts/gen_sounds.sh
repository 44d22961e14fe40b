#!/bin/sh
# Writes the clock's three sounds into the folder given as argument:
#   bip.mp3        the alarm switch's click (under 0.2 s)
#   alarm.mp3      the bundled alarm: three ding-dong chimes, about 3.5 s, -3 dBFS
#   Infobulle.wav  the soft chime after a press on the face (16-bit PCM, < 1 s)
# Made with sox's synthesiser and encoded with lame; same output on every run.
set -eu
out=${1:-$(dirname "$0")/../sounds}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
SOX="sox -R -q"

calc() { awk "BEGIN { printf \"%.4f\", $1 }"; }

# One bell-like note: a fundamental and two softer partials, a quick attack and
# a long quarter-sine decay.  note FILE FREQ LENGTH
note() {
    $SOX -n -r 44100 -c 1 -b 16 "$tmp/p1.wav" synth "$3" sine "$2" fade q 0.004 "$3" "$(calc "$3 - 0.01")"
    $SOX -n -r 44100 -c 1 -b 16 "$tmp/p2.wav" synth "$3" sine "$(calc "$2 * 2")" fade q 0.003 "$3" "$(calc "$3 * 0.7")"
    $SOX -n -r 44100 -c 1 -b 16 "$tmp/p3.wav" synth "$3" sine "$(calc "$2 * 3.01")" fade q 0.002 "$3" "$(calc "$3 * 0.4")"
    $SOX -m -v 0.62 "$tmp/p1.wav" -v 0.22 "$tmp/p2.wav" -v 0.10 "$tmp/p3.wav" "$1"
}

# Click: a 30 ms tick of a high tone with a very short decay.
$SOX -n -r 44100 -c 1 -b 16 "$tmp/bip.wav" synth 0.03 sine 2200 sine 3300 remix 1,2 fade h 0.001 0.03 0.026 norm -6
lame --silent -b 128 -m m "$tmp/bip.wav" "$out/bip.mp3"

# Alarm: ding (E6) dong (C6), three times, then a short room tail.
note "$tmp/ding.wav" 1318.51 0.42
note "$tmp/dong.wav" 1046.50 0.70
$SOX -n -r 44100 -c 1 -b 16 "$tmp/gap.wav" trim 0 0.08
$SOX "$tmp/ding.wav" "$tmp/dong.wav" "$tmp/gap.wav" "$tmp/pair.wav"
$SOX "$tmp/pair.wav" "$tmp/pair.wav" "$tmp/pair.wav" "$tmp/alarm_dry.wav"
$SOX "$tmp/alarm_dry.wav" -c 2 "$tmp/alarm.wav" reverb 30 50 60 pad 0 0.3 norm -3
lame --silent -b 160 -q 2 "$tmp/alarm.wav" "$out/alarm.mp3"

# Tooltip chime: one soft A6 with a little room, at -12 dBFS.
note "$tmp/ting.wav" 1760 0.5
$SOX "$tmp/ting.wav" -b 16 "$out/Infobulle.wav" reverb 20 50 40 pad 0 0.15 norm -12
