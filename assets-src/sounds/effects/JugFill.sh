# "Jug Fill 1" to "Jug Fill 6": energy drops into a jug: the tick of a drop
# landing, a water-drop "bloop" (a sine with its fifth sliding up a fourth
# into the note) and the jug ringing on with the note as struck glass, a glint two
# octaves over it. Each colour's jug has its own note of the C major chord.
# Argument: the note.
loudness=-12
semitone "$1"
note=$REPLY
tick drop.wav 0.015 3000
tone slide.wav 0.06 sine "%$((note - 5))/%$note" synth 0.06 sine mix "%$((note + 2))/%$((note + 7))" \
  fade h 0.004 0.06 0.005
bell note.wav "$1" 0.7
ring glint.wav $((note + 24)) 0.15
arrange sound.wav drop.wav 0 0.5 slide.wav 0 0.45 note.wav 0.05 0.6 glint.wav 0.05 0.12 -- pad 0 0.1 reverb 20 50 30
