# "Outro": the close, at 90 beats a minute in C major, F G Em Am, F G C C:
# the glass bell's tune sings once more over harp, pads and bass, the harp
# thins out to one note a beat and the last C rings on, still sounding
# when the list begins again.
source "$kit/MusicKit.sh"
tempo 90
ROOM="50 60 70 100 15 -4"

chords="F G Em Am F G C C"
pads pad.wav "$chords"
line harp1.wav pluck $((2 * STEP)) "F G Em Am F G" "1 2 3 4 3 2 1 2" 1
line harp2.wav pluck $((4 * STEP)) "C C" "1 2 3 4" 1
join harp.wav harp1.wav harp2.wav
line bass.wav bass $((2 * STEP)) "$chords" "1 - - - - - 1 -" -1
line drums.wav drum "$STEP" "$chords" ". . h . . . h . . . h . . . h ."
line tune.wav bell $((2 * STEP)) x "C6 - A5 - F5 - - - B5 - G5 - D5 - - - G5 - - - E5 - B4 - C5 - - - E5 - A5 - \
A5 - C6 - F6 - C6 - B5 - D6 - G5 - B5 - C6 - - - G5 - E5 - C5 - - - - - - -"

band sound.wav 8
