# What the music recipes share. A piece is a few lines of notes on a grid
# of sixteenth notes, played by a handful of voices, mixed and placed in
# stereo here. Each piece sets its own tempo, key and lead voice, so that
# the worlds sound apart; every piece starts on its downbeat and ends still
# sounding, so that the play lists run from one piece into the next at
# full level.
#
# A line is written as words, one per step of its grid:
#   a chord tone by number (1 its root, 2 the next tone up, ...; numbers past
#   the chord's tones go on an octave higher), a note by name (C5, F#4), a
#   drum by letter (k, s, h, o), "-" holding the note before for one more
#   step, "." a rest.
# Chords are named by root and kind: C, Am, G7, Cmaj7, Am7, Gsus.

# tempo BEATS: the piece's tempo in beats a minute (one that divides the
# samples of a minute into whole sixteenth notes): the samples of a
# sixteenth note in STEP and of a bar of 4/4 in BAR.
tempo() {
  if (((RATE * 60) % ($1 * 4))); then
    echo "no whole sixteenth notes at $1 beats a minute" >&2
    return 1
  fi
  STEP=$((RATE * 60 / ($1 * 4)))
  BAR=$((16 * STEP))
}
tempo 90

# chord_tones CHORD: the semitones (from A4) of the chord's tones, its root
# between F3 and E4, so that chords move little from one to the next; in the
# array TONES.
chord_tones() {
  local name=$1 root kind intervals
  if [[ ${name:1:1} == "#" || ${name:1:1} == "b" ]]; then
    root=${name:0:2}; kind=${name:2}
  else
    root=${name:0:1}; kind=${name:1}
  fi
  case $kind in
    "") intervals="0 4 7" ;;
    m) intervals="0 3 7" ;;
    7) intervals="0 4 7 10" ;;
    maj7) intervals="0 4 7 11" ;;
    m7) intervals="0 3 7 10" ;;
    sus) intervals="0 5 7" ;;
    *) echo "unknown chord: $name" >&2; return 1 ;;
  esac
  semitone "${root}4"
  local base=$REPLY tone
  ((base > -5)) && base=$((base - 12))
  TONES=()
  for tone in $intervals; do TONES+=($((base + tone))); done
}

# tone_of CHORD NUMBER OCTAVES: the chord tone by number, moved by octaves;
# in REPLY.
tone_of() {
  chord_tones "$1"
  local count=${#TONES[@]} index=$(($2 - 1))
  REPLY=$((TONES[index % count] + 12 * (index / count + $3)))
}

# The voices. Each gives, in the array CHAIN, the sox effects that make one
# note (pitch in semitones from A4, length in samples) from mono silence:
# partials on channels of their own, mixed down to one by remix.
# Every note ends at rest and is cut or filled to its exact length, so notes
# join without clicks and lines keep time.

# A plucked harp-like string, bright and short.
voice_pluck() {
  CHAIN=(synth "$2s" pluck "%$1" lowpass 3500 fade q 0.002 "$2s" 0.03 gain -4)
}
# A glass bell struck with a small mallet, ringing on with its octave and
# twelfth, the bright strike dying fast (see SoundKit's bell).
voice_bell() {
  struck "$1" "$2s" 1:0.6:30 2:0.2:45 3:0.1:60 4.2:0.06:90 5.4:0.04:100
  CHAIN+=(fade q 0.001 fade h 0 "$2s" "$2s")
}
# A marimba: a wooden bar over its resonator, its partials at 1, 4 and
# 10 times the note, the higher dying at once, so each note is a soft knock
# that rings a moment.
voice_marimba() {
  struck "$1" "$2s" 1:0.7:50 4:0.18:90 9.9:0.05:100
  CHAIN+=(fade q 0.001 "$2s" 0.02)
}
# An electric piano: a struck tine, its octave and a bright partial on its
# attack that dies at once, with a slow tremolo.
voice_epiano() {
  struck "$1" "$2s" 1:0.7:25 2:0.12:40 7.1:0.06:100
  CHAIN+=(tremolo 4.5 25 fade q 0.002 "$2s" 0.04)
}
# A breathy flute: a sine with a touch of its octave and twelfth and of
# breath noise, swelling in with a little vibrato and a soft release.
voice_flute() {
  CHAIN=(channels 4 synth "$2s" sine "%$1" sine "%$(($1 + 12))" sine "%$(($1 + 19))" pinknoise
    remix 1v0.7,2v0.12,3v0.04,4v0.03 lowpass 6000 tremolo 5 14 fade q 0.05 "$2s" 0.08)
}
# A reed lead: a square wave and its sine, darkened, with a quick vibrato;
# short and bouncy.
voice_reed() {
  CHAIN=(channels 2 synth "$2s" square "%$1" sine "%$1" remix 1v0.35,2v0.5 lowpass 2400 lowpass 3500
    tremolo 6 15 fade q 0.004 "$2s" 0.04)
}
# A soft round bass: a sine with a little of its octave, warm and low.
voice_bass() {
  CHAIN=(channels 2 synth "$2s" sine "%$1" triangle "%$(($1 + 12))" remix 1v0.8,2v0.2 lowpass 800
    fade q 0.004 "$2s" 0.06)
}
# Light percussion from noise and one low sine: a soft thump (k), a brushed
# snare (s), a closed hat (h) and a hat let ring (o), each shorter than a
# step.
voice_drum() {
  case $1 in
    k) CHAIN=(synth 0.16 sine 90/45 fade q 0.002 0.16 0.14 gain -2) ;;
    s) CHAIN=(synth 0.14 pinknoise bandpass 1800 0.8q lowpass 5000 fade h 0.002 0.14 0.13 gain -6) ;;
    h) CHAIN=(synth 0.045 whitenoise highpass 7000 lowpass 12000 fade h 0.001 0.045 0.04 gain -14) ;;
    o) CHAIN=(synth 0.14 whitenoise highpass 6000 lowpass 12000 fade h 0.001 0.14 0.13 gain -17) ;;
    *) echo "unknown drum: $1" >&2; return 1 ;;
  esac
}
# A pad chord (its tones as one word, joined by "+"): each tone on two saws
# slightly apart, darkened, swelling in over ATTACK seconds (a third of a
# second unless given) and out over its last half second.
voice_pad() {
  local tones=(${1//+/ }) plain=() detuned=() channels=1 t
  for t in "${tones[@]}"; do
    plain+=(sawtooth "%$t")
    detuned+=(sawtooth mix "%$t.08")
  done
  for ((t = 2; t <= ${#tones[@]}; ++t)); do channels+=",$t"; done
  CHAIN=(channels ${#tones[@]} synth "$2s" "${plain[@]}" synth "$2s" "${detuned[@]}" remix "$channels"
    lowpass 1100 lowpass 1800 fade q "${3:-0.35}" "$2s" 0.5 chorus 0.7 0.9 50 0.4 0.25 2 -t)
}
# A rest.
voice_rest() {
  CHAIN=(trim 0 "$2s")
}

# notes VOICE:NOTE:LENGTH[:MORE]...: makes the notes not made yet, in one
# batch (MORE goes to the voice after the length); MADE then maps each to
# its file.
notes() {
  local key
  for key in "$@"; do
    [[ -v MADE[$key] ]] && continue
    local parts=(${key//:/ })
    "voice_${parts[0]}" "${parts[@]:1}"
    generate "$key" "${CHAIN[@]}" pad 0 "${parts[2]}s" trim 0 "${parts[2]}s"
  done
  made "$1"
}

# line OUT VOICE STEP CHORDS PATTERN [OCTAVES]
# Plays PATTERN (words as above, STEP samples each) once per chord of CHORDS
# (one chord per bar), chord tones moved by OCTAVES. Its last note rings a
# beat past the line's end instead of ending there: a piece ends still
# sounding, and a line that another follows rings on under its start (see
# join).
line() {
  local out=$1 voice=$2 step=$3 chords=$4 pattern=$5 octaves=${6:-0}
  local keys=() chord word words held note i
  read -ra words <<<"$pattern"
  if (((${#words[@]} * step) % BAR)); then
    echo "$out: the pattern does not fill whole bars" >&2
    return 1
  fi
  for chord in $chords; do
    for ((i = 0; i < ${#words[@]}; ++i)); do
      word=${words[i]}
      [ "$word" = "-" ] && continue
      if [ "$word" = "." ]; then
        keys+=("rest:0:$step")
        continue
      fi
      held=1
      while ((i + held < ${#words[@]})) && [ "${words[i + held]}" = "-" ]; do held=$((held + 1)); done
      if [[ $word =~ ^[0-9]+$ ]]; then
        tone_of "$chord" "$word" "$octaves"
        note=$REPLY
      elif [[ $word =~ ^[A-G] ]]; then
        semitone "$word"
        note=$REPLY
      else
        note=$word
      fi
      keys+=("$voice:$note:$((held * step))")
    done
  done
  local last=$((${#keys[@]} - 1)) parts
  if [[ ${keys[last]} != rest:* ]]; then
    parts=(${keys[last]//:/ })
    keys[last]=${parts[0]}:${parts[1]}:$((parts[2] + BAR / 4))
  fi
  notes "${keys[@]}"
  local files=() key
  for key in "${keys[@]}"; do files+=("${MADE[$key]}"); done
  if ((${#files[@]} == 1)); then cp "${files[0]}" "$out"; else sx "${files[@]}" "$out"; fi
}

# pads OUT CHORDS: a pad chord a bar, each ringing a quarter bar into the
# next so that they cross-fade: the bars take turns in two lines, each chord
# in a slot of two bars (five quarters sounding, three silent), mixed. The
# first chord is there at once, so the piece starts at full level.
pads() {
  local out=$1 chords=($2) keys=() i
  for ((i = 0; i < ${#chords[@]}; ++i)); do
    chord_tones "${chords[i]}"
    local tones=${TONES[*]}
    keys+=("pad:${tones// /+}:$((BAR * 5 / 4))")
  done
  keys[0]+=:0.005
  notes "${keys[@]}" "rest:0:$((BAR * 3 / 4))" "rest:0:$BAR"
  local even=() odd=("${MADE[rest:0:$BAR]}") gap=${MADE[rest:0:$((BAR * 3 / 4))]}
  for ((i = 0; i < ${#chords[@]}; ++i)); do
    if ((i % 2)); then odd+=("${MADE[${keys[i]}]}" "$gap"); else even+=("${MADE[${keys[i]}]}" "$gap"); fi
  done
  sx "${even[@]}" even.wav
  sx "${odd[@]}" odd.wav
  arrange "$out" even.wav 0 1 odd.wav 0 1 -- trim 0 $((${#chords[@]} * BAR))s
}

# join OUT IN...: the inputs one after the other, each starting where the
# whole bars of the one before end, so that a note ringing past a line's
# end sounds on under the next.
join() {
  local out=$1 at=0 file parts=()
  shift
  if (($# == 1)); then
    cp "$1" "$out"
    return
  fi
  for file in "$@"; do
    parts+=("$file" "${at}s" 1)
    at=$((at + $(sox --i -s "$file") / BAR * BAR))
  done
  arrange "$out" "${parts[@]}"
}

# rest OUT BARS: silence, for a line that comes in later.
rest() { sx -r "$RATE" -c 1 -n "$1" trim 0 "$(($2 * BAR))s"; }

# band OUT BARS: the piece, BARS bars long, from the mono lines that the
# recipe left in harp.wav, pad.wav, bass.wav, drums.wav and tune.wav (a line
# that ends early is silent after its end), in one sox run, placed apart:
# the pads wide (the right a few milliseconds behind the left), the harp to
# the right with its echo a dotted eighth later on the left, the tune to
# the left, bass and drums in the middle; all in the piece's room (ROOM:
# sox's reverb settings, a small warm room unless the recipe sets one).
band() {
  sx -M harp.wav harp.wav pad.wav pad.wav bass.wav drums.wav tune.wav "$1" \
    delay 0 $((3 * STEP))s 0 573s 0 0 0 \
    remix 1v0.2,2v0.24,3v0.4,5v0.65,6v0.3,7v0.5 1v0.55,4v0.4,5v0.65,6v0.3,7v0.18 \
    reverb ${ROOM:-40 60 60 100 10 -4} trim 0 "$(($2 * BAR))s"
}
