# "Match3 Sound" to "Match5 Sound": a quick rising run of glass bells up the
# C major chord, each struck with a small mallet, one bell more for each
# piece, so a bigger match climbs higher: C5 E5 G5, then C6, then E6. A
# glint two octaves over the last bell sparkles as the run ends.
# Argument: the pieces matched (3 to 5).
loudness=-12
notes=(C5 E5 G5 C6 E6)
times=(0 0.065 0.13 0.195 0.26)
tick mallet.wav 0.01 4000
bells=()
for ((i = 0; i < $1; ++i)); do
  bell "n$i.wav" "${notes[i]}" 0.7
  bells+=("n$i.wav" "${times[i]}" 0.5 mallet.wav "${times[i]}" 0.3)
done
semitone "${notes[$1 - 1]}"
ring glint.wav $((REPLY + 24)) 0.3
arrange sound.wav "${bells[@]}" glint.wav "${times[$1 - 1]}" 0.12 -- pad 0 0.3 reverb 30 50 40
