#!/usr/bin/env bash
# Remakes the seeds of GameHostInputFuzz: the game's event texts as it posts
# them (in pieces of eight bytes, after a byte 0), among them those of the
# host program's tests (tests/tools/gamehost), and the step lists of those
# tests (after a byte 1, one word a line).
set -euo pipefail
folder="$(dirname "$0")/GameHostInputFuzz"
mkdir -p "$folder"
cd "$folder"
find . -type f ! -name 'finding-*' -delete

# A text and its zero byte, padded with zero bytes to a whole piece.
pieces() {
  local text=$1 length=$((${#1} + 1))
  printf '%s\0' "$text"
  head -c $(((8 - length % 8) % 8)) /dev/zero
}

{ printf '\0'; pieces 'GameReady("<data><mode>quorvane_webjourney</mode></data>")'; pieces 'SessionReady("<data></data>")'; } >texts-ready.bin
{ printf '\0'; pieces '0123456789abcdef'; } >text-of-sixteen.bin
{ printf '\0'; pieces 'ScoreSubmit("<game><score>700</score><time>12</time></game>")'; } >text-score.bin
{ printf '\0'; head -c 200 /dev/zero | tr '\0' 'a'; } >text-without-end.bin
printf '\001after=GameReady\nafter=SessionReady\nsend=7\nsync\nsend=4\nsync\nwait=1200\nsend=5\nsync\nsend=2\nsync\nsend=3\nsync\nclose' >steps-session.txt
printf '\001after=SessionReady\nsend=7\nsync\ndestroy' >steps-destroy.txt
printf '\001send=11\nwait=600001' >steps-out-of-range.txt
printf '\001after=\nquit' >steps-not-steps.txt
