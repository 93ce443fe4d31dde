# "M1", the Journey's main theme, bright and walking at 100 beats a minute
# in C major: C G Am F three times, the glass bell singing the tune from
# the first bar. Harp in eighths over pads, bass and hats; then the drums
# come in full and the harp doubles its pace.
source "$kit/MusicKit.sh"
tempo 100

chords="C G Am F"
line harp1.wav pluck $((2 * STEP)) "$chords" "1 2 3 4 5 4 3 2" 1
line harp2.wav pluck "$STEP" "$chords $chords" "1 2 3 4 5 4 3 2 1 2 3 4 5 6 5 3" 1
join harp.wav harp1.wav harp2.wav

pads pad.wav "$chords $chords $chords"

line bass1.wav bass $((2 * STEP)) "$chords" "1 - - - - - 1 -" -1
line bass2.wav bass $((2 * STEP)) "$chords $chords" "1 - - 1 3 - 1 -" -1
join bass.wav bass1.wav bass2.wav

line drums1.wav drum "$STEP" "$chords" ". . h . . . h . . . h . . . h h"
line drums2.wav drum "$STEP" "$chords $chords" "k . h . s . h h k . h k s . h ."
join drums.wav drums1.wav drums2.wav

line tune.wav bell $((2 * STEP)) x "E5 - G5 - C6 - G5 - D5 - G5 - B5 - D6 - C6 - - B5 A5 - E5 - F5 - A5 - C6 - A5 - \
E5 - G5 - E5 D5 C5 - D5 - - - B4 - G4 - C5 - E5 - A5 - G5 E5 F5 - - - A5 - G5 - \
G5 - E5 - C6 - G5 - B5 - A5 - G5 - D5 - E5 - - C5 A4 - C5 E5 F5 - A5 - G5 - - -"

band sound.wav 12
