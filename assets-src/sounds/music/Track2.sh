# "M2": thoughtful, at 84 beats a minute in D minor, Dm Bb F C, Gm Dm Bb
# A, Dm Dm: a breathy flute sings the tune over the harp skipping in
# syncopated sixteenths, brushed drums and a wide, soft hall.
source "$kit/MusicKit.sh"
tempo 84
ROOM="60 50 80 100 20 -3"

chords="Dm Bb F C Gm Dm Bb A Dm Dm"
line harp.wav pluck "$STEP" "$chords" "1 . 3 . 5 3 . 4 . 3 5 . 4 . 3 2" 1
pads pad.wav "$chords"
line bass.wav bass $((2 * STEP)) "$chords" "1 - - 1 - - 3 -" -1
line drums.wav drum "$STEP" "$chords" "k . h . . . h . s . h . . k h ."
line tune.wav flute $((2 * STEP)) x "D5 - - - F5 - A5 - Bb5 - - - A5 - F5 - A5 - - - C6 - A5 G5 E5 - - - G5 - - - \
G5 - - - Bb5 - D6 - C6 - A5 - F5 - A5 - Bb5 - - - D6 - C6 Bb5 A5 - - - C#6 - E6 - \
D6 - - - A5 - F5 - E5 - - - D5 - - -"

band sound.wav 10
