# "M4": the quiet one, for calm play, at 70 beats a minute in E minor,
# Em7 Cmaj7 Am7 Bsus, Em7 Cmaj7 Am7 B7: an electric piano floats a sparse
# tune over the harp in slow eighths, hats on the off-beats only and no
# thump, in a large soft room.
source "$kit/MusicKit.sh"
tempo 70
ROOM="70 70 90 100 30 -2"

chords="Em7 Cmaj7 Am7 Bsus Em7 Cmaj7 Am7 B7"
line harp.wav pluck $((2 * STEP)) "$chords" "1 3 5 3 4 3 2 3" 1
pads pad.wav "$chords"
line bass.wav bass $((2 * STEP)) "$chords" "1 - - - - - 3 -" -1
line drums.wav drum "$STEP" "$chords" ". . h . . . h . . . h . . . o ."
line tune.wav epiano $((2 * STEP)) x "B4 - - - D5 - - - E5 - - - G5 - B5 - C6 - - - A5 - E5 - F#5 - - - E5 - - - \
G5 - - - B5 - D6 - E6 - - - D6 - B5 - C6 - - - B5 - A5 - D#5 - - - F#5 - - -"

band sound.wav 8
