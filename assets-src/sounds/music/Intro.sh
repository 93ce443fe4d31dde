# "Intro": the opening, the title menu's music, soft and expectant, at 90
# beats a minute in C major: everything sounds from the first beat (pads,
# the harp in eighths, bass, hats and the glass bell's tune), so the title
# is never silent; the tune comes to rest on E over C.
source "$kit/MusicKit.sh"
tempo 90
ROOM="50 60 70 100 15 -4"

chords="Fmaj7 G C Am Fmaj7 G Csus C"
pads pad.wav "$chords"
line harp.wav pluck $((2 * STEP)) "$chords" "1 2 3 4 3 2 4 5" 1
line bass.wav bass $((2 * STEP)) "$chords" "1 - - - - - 1 -" -1
line drums.wav drum "$STEP" "$chords" ". . h . . . h . . . h . . . h h"
line tune.wav bell $((2 * STEP)) x "A5 - - - C6 - A5 - B5 - - - D6 - B5 G5 C6 - - - E6 - D6 C6 E6 - - - C6 - A5 - \
F5 - A5 - C6 - E6 - D6 - - - B5 - G5 - F5 - - - G5 - - - E5 - - - - - - -"

band sound.wav 8
