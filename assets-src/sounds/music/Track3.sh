# "M3": a climbing piece at 108 beats a minute in F major, F C Dm Bb, F C
# Bb C, Gm7 C7 F F: a marimba knocks out the tune in eighths while the harp
# runs up and down in sixteenths over light drums, in a small bright room.
source "$kit/MusicKit.sh"
tempo 108
ROOM="25 40 40 100 5 -6"

chords="F C Dm Bb F C Bb C Gm7 C7 F F"
line harp.wav pluck "$STEP" "$chords" "1 3 2 4 3 5 4 6 5 4 3 2 1 2 3 2" 1
pads pad.wav "$chords"
line bass.wav bass $((2 * STEP)) "$chords" "1 - - - 3 - 1 -" -1
line drums.wav drum "$STEP" "$chords" "k . . h s . h . . h k . s . h h"
line tune.wav marimba $((2 * STEP)) x "F5 A5 C6 A5 F5 - C5 - E5 G5 C6 G5 E5 - C5 - D5 F5 A5 F5 D6 - A5 - \
Bb4 D5 F5 D5 Bb5 - F5 - A5 - C6 - A5 - F5 - G5 - E5 - C5 - E5 G5 F5 - D5 - Bb4 - D5 F5 E5 - G5 - C6 - - - \
Bb5 A5 G5 F5 D5 - F5 - E5 G5 Bb5 G5 E5 - C5 - F5 A5 C6 A5 F6 - C6 - A5 - F5 - C5 - F5 -"

band sound.wav 12
