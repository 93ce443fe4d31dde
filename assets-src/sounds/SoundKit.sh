# What every sound recipe shares. MakeSound.sh sources it in a scratch folder
# before the recipe. Everything is made at 44,100 Hz; files in between are
# sox's 32-bit WAV, so only the last step sets the level.

RATE=44100

# One sox run: repeatable noise (the same recipe gives the same sound), and
# quiet unless something fails.
sx() { sox -R -V1 --single-threaded "$@"; }

# Sounds made from silence wait in a batch, and the whole batch is made by
# one sox run (a chain of effects for each sound, each chain writing a new
# file) when something needs one of them: sox's start-up, not its work, is
# most of what a short sound costs.
declare -A MADE  # a waiting sound's name -> the file made for it
BATCH=()         # the chains waiting
BATCH_NAMES=()
BATCHES=0

# generate OUT EFFECT...: queues the sound the effects make from mono silence;
# a name already made or waiting is made once only.
generate() {
  local out=$1 name
  shift
  [[ -v MADE[$out] ]] && return
  for name in "${BATCH_NAMES[@]}"; do [ "$name" = "$out" ] && return; done
  ((${#BATCH_NAMES[@]})) && BATCH+=(: newfile :)
  BATCH+=("$@")
  BATCH_NAMES+=("$out")
}

# made NAME: makes the waiting sounds; the file to read for NAME in REPLY.
made() {
  if ((${#BATCH_NAMES[@]})); then
    BATCHES=$((BATCHES + 1))
    local files="batch$BATCHES-%3n.wav"  # sox numbers the files of a run
    ((${#BATCH_NAMES[@]} > 1)) || files=batch$BATCHES-001.wav
    sx -r "$RATE" -c 1 -n "$files" "${BATCH[@]}"
    local i
    for ((i = 0; i < ${#BATCH_NAMES[@]}; ++i)); do
      printf -v "MADE[${BATCH_NAMES[i]}]" 'batch%d-%03d.wav' "$BATCHES" $((i + 1))
    done
    BATCH=()
    BATCH_NAMES=()
  fi
  REPLY=${MADE[$1]:-$1}
}

# tone OUT LENGTH GENERATOR... [EFFECT...]
# A mono sound from sox's generators (synth), with effects after them.
tone() {
  local out=$1
  shift
  generate "$out" synth "$@"
}

# arrange OUT [IN SECONDS VOLUME]... [-- EFFECT...]
# Plays mono inputs together, each after its delay in seconds and at its
# volume, then the effects: the inputs become channels of one run, delayed
# and mixed down there (a shorter one is followed by silence). Delaying
# lengthens every channel by the longest delay; that silence at the end is
# cut off again.
arrange() {
  local out=$1 inputs=() delays=() mix=()
  shift
  while (($#)) && [ "$1" != -- ]; do
    made "$1"
    inputs+=("$REPLY")
    delays+=("$2")
    mix+=("${#inputs[@]}v$3")
    shift 3
  done
  (($#)) && shift
  local channels=${mix[*]}
  local ends=(reverse silence 1 1s 0 reverse)
  if ((${#inputs[@]} == 1)); then
    sx "${inputs[0]}" "$out" delay "${delays[0]}" remix "$channels" "${ends[@]}" "$@"
  else
    sx -M "${inputs[@]}" "$out" delay "${delays[@]}" remix "${channels// /,}" "${ends[@]}" "$@"
  fi
  unset "MADE[$out]"
}

# level_gain FILE LOUDNESS WINDOW CEILING: the gain in dB, in GAIN, that
# brings the RMS of the file's loudest window of WINDOW seconds (0: the
# whole file) to LOUDNESS dBFS, or its loudest sample to CEILING dBFS if
# that comes first. The samples are summed as sox writes them out as text,
# so the same file always gives the same gain.
level_gain() {
  GAIN=$(sx "$1" -t dat - | awk -v frames="$(awk -v w="$3" -v r="$RATE" 'BEGIN { print int(w * r) }')" \
    -v loudness="$2" -v ceiling="$4" '
    /^; Channels/ { channels = $3 }
    /^;/ { next }
    {
      power = 0
      for (i = 2; i <= channels + 1; ++i) {
        power += $i * $i
        if ($i > peak) peak = $i
        if (-$i > peak) peak = -$i
      }
      ++seen
      sum += power
      if (frames > 0) {
        if (seen > frames) sum -= held[seen % frames]
        held[seen % frames] = power
      }
      if (sum > loudest) loudest = sum
    }
    END {
      span = frames > 0 && seen > frames ? frames : seen
      rms = sqrt(loudest / (span * channels))
      gain = loudness - 20 * log(rms) / log(10)
      limit = ceiling - 20 * log(peak) / log(10)
      printf "%.2f\n", gain < limit ? gain : limit
    }')
}

# semitone NOTE: a note name (C4, F#3, Bb5) as semitones from A4, as sox's
# "%N" frequencies take it, in REPLY (a number of semitones stays as it is).
# No subshell: it runs for every note of a piece.
semitone() {
  if [[ $1 =~ ^-?[0-9]+$ ]]; then REPLY=$1; return; fi
  local letter=${1:0:1} rest=${1:1} offset
  case $letter in
    C) offset=-9 ;; D) offset=-7 ;; E) offset=-5 ;; F) offset=-4 ;;
    G) offset=-2 ;; A) offset=0 ;; B) offset=2 ;;
    *) echo "not a note: $1" >&2; return 1 ;;
  esac
  case $rest in
    \#*) offset=$((offset + 1)); rest=${rest:1} ;;
    b*) offset=$((offset - 1)); rest=${rest:1} ;;
  esac
  REPLY=$((offset + 12 * (rest - 4)))
}

# per_second LENGTH: how many times a second that length (seconds, or
# samples with an "s" after them) fits, to a millionth, in REPLY; pure
# shell, as it runs for every note.
per_second() {
  local micro
  if [[ $1 == *s ]]; then
    micro=$((RATE * 1000000 / ${1%s}))
  else
    local whole=${1%%.*} fraction=000
    [[ $1 == *.* ]] && fraction=${1#*.}000
    local millis=$((10#${whole:-0} * 1000 + 10#${fraction:0:3}))
    micro=$((1000000000 / millis))
  fi
  printf -v REPLY '%d.%06d' $((micro / 1000000)) $((micro % 1000000))
}

# struck NOTE LENGTH PARTIAL...: the effects, in the array CHAIN, that make
# a struck or plucked body from mono silence: partials over the note, each
# written RATIO:VOLUME:DECAY (its frequency as a multiple of the note's,
# its volume, and how fast it dies away: 30 is 60 dB over the length, 100
# the fastest), each on a channel of its own with its own exponential decay
# (one falling period of sox's "exp" wave modulating it), mixed down to
# one. It rises in a millisecond: a transient, but no click. Partials above
# what the rate holds are left out.
struck() {
  semitone "$1"
  local note=$REPLY length=$2 partial
  shift 2
  per_second "$length"
  local rate=$REPLY waves=() decays=() mix=() hertz
  read -ra hertz < <(awk -v note="$note" 'BEGIN {
    for (i = 1; i < ARGC; ++i) { split(ARGV[i], p, ":"); printf "%.2f ", 440 * 2 ^ (note / 12) * p[1] }
    print "" }' "$@")
  local i=0
  for partial in "$@"; do
    local parts=(${partial//:/ })
    if [[ ${hertz[i]%.*} -lt 18000 ]]; then
      waves+=(sine "${hertz[i]}")
      decays+=(exp amod "$rate" 0 0 0 "${parts[2]}")
      mix+=("$((${#waves[@]} / 2))v${parts[1]}")
    fi
    i=$((i + 1))
  done
  local channels=${mix[*]}
  CHAIN=(channels $((${#waves[@]} / 2)) synth "$length" "${waves[@]}" synth "$length" "${decays[@]}"
    fade h 0.001 "$length" 0.005 remix "${channels// /,}")
}

# strike OUT NOTE LENGTH PARTIAL...: that body as a sound (see struck).
strike() {
  local out=$1
  shift
  struck "$@"
  generate "$out" "${CHAIN[@]}"
}

# tick OUT LENGTH HERTZ: the knock of a mallet, a drop or a latch: a burst
# of white noise above HERTZ that dies away 60 dB over its length.
tick() {
  per_second "$2"
  tone "$1" "$2" whitenoise synth "$2" exp amod "$REPLY" 0 0 0 30 highpass "$3" fade h 0.0005 "$2" 0.001
}

# ring OUT NOTE LENGTH: a small struck glass: the note with a faint
# octave and a fast-dying inharmonic glint over it.
ring() {
  strike "$@" 1:0.8:30 2:0.12:50 5.4:0.06:100
}

# bell OUT NOTE LENGTH: a glass bell struck with a small mallet: the note
# rings on with its octave and twelfth, while the higher, inharmonic
# partials that make its strike bright die away fast.
bell() {
  strike "$@" 1:0.6:30 2:0.2:45 3:0.1:60 4.2:0.06:90 5.4:0.04:100 8.9:0.02:100
}

# pluck OUT NOTE LENGTH: a plucked string, softened a little.
pluck() {
  semitone "$2"
  tone "$1" "$3" pluck "%$REPLY" lowpass 4000 fade h 0.001 "$3" 0.02
}
