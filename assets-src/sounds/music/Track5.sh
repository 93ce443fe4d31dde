# "M5": the lively one, for the later worlds, at 126 beats a minute in A
# minor: Am F C G twice, Dm Am E Am, Dm Am E E. A bouncy reed lead over full
# drums from the start, the bass jumping octaves and the harp in
# sixteenths, in a tight room.
source "$kit/MusicKit.sh"
tempo 126
ROOM="20 50 30 100 0 -8"

chords="Am F C G Am F C G Dm Am E Am Dm Am E E"
line harp.wav pluck "$STEP" "$chords" "1 2 3 4 3 2 3 4 5 4 3 4 5 6 5 4" 1
pads pad.wav "$chords"
line bass.wav bass $((2 * STEP)) "$chords" "1 - 1 - 3 - 4 -" -1
line drums.wav drum "$STEP" "$chords" "k . h h s . h . k k h . s . h o"
line tune.wav reed $((2 * STEP)) x "A5 - C6 A5 E5 - A5 - F5 - A5 F5 C6 - A5 - G5 - E5 G5 C6 - G5 - B5 - D6 B5 G5 - - - \
A5 C6 E6 C6 A5 - E5 - F5 A5 C6 A5 F5 - C5 - E5 G5 C6 G5 E5 - G5 - D6 - B5 - G5 - - - \
D6 - F6 D6 A5 - D6 - C6 - E6 C6 A5 - C6 - B5 - G#5 - E5 - B5 - A5 - E5 - C5 - E5 - \
F5 - A5 - D6 - A5 - E6 - C6 - A5 - C6 - B5 - - - G#5 - - - E5 - G#5 - B5 - E6 -"

band sound.wav 16
