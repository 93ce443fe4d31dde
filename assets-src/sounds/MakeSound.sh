#!/usr/bin/env bash
# Makes one sound of the game's data folder from its recipe:
#   MakeSound.sh OUTPUT.ogg RECIPE.sh [ARGUMENT...]
# The recipe runs in a scratch folder, with SoundKit.sh's helpers and its
# arguments, and leaves "sound.wav" there at 44,100 Hz. That is brought to
# its loudness (never past its ceiling), given soft edges (so it starts and
# ends at rest and a join makes no click) and encoded to Ogg Vorbis. The
# output is written beside its place and moved in, so a failed run leaves
# nothing. Sounds are made by many short sox runs, so this spends no process
# on what the shell can do itself.
set -euo pipefail

output=$1
recipe=$2
shift 2
kit=${BASH_SOURCE[0]%/*}
[[ $kit == /* ]] || kit=$PWD/$kit
[[ $recipe == /* ]] || recipe=$PWD/$recipe
[[ $output == /* ]] || output=$PWD/$output

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A recipe may change these. The loudness is the RMS, in dBFS, of the
# sound's loudest window of `window` seconds (0: the whole sound); the
# ceiling is the most its loudest sample may reach. An effect is heard by
# its strike, as a meter's momentary reading (50 ms) peaks with it; a music
# piece by its whole length. The music goes under the effects in the game's
# mix by its volume group. Its edges are only as soft as a start from
# silence needs, so that one piece follows another at full level.
if [[ $recipe == */music/* ]]; then
  loudness=-14
  window=0
  ceiling=-1
  fade_in=0.001
  fade_out=0.001
  quality=3
else
  loudness=-12
  window=0.05
  ceiling=-3
  fade_in=0.002
  fade_out=0.01
  quality=4
fi

source "$kit/SoundKit.sh"
source "$recipe"

made sound.wav
level_gain "$REPLY" "$loudness" "$window" "$ceiling"
sx -D "$REPLY" -b 16 final.wav gain "$GAIN" fade h "$fade_in" -0 "$fade_out"
mkdir -p "${output%/*}"
oggenc -Q -q "$quality" --serial 1 -o "$output.part" final.wav
mv "$output.part" "$output"
