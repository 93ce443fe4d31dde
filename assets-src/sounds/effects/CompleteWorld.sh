# "Complete World Effect": a world is done: struck bells climb the C major
# chord over two octaves, C5 to C7, and the last rings on over a bell chord,
# a soft low drum and a cymbal's shimmer, pressed together so that it rings
# out. It is rare, and among the loudest sounds of the game.
loudness=-7
notes=(C5 E5 G5 C6 E6 G6 C7)
times=(0 0.07 0.14 0.21 0.28 0.35 0.42)
bells=()
for ((i = 0; i < ${#notes[@]}; ++i)); do
  bell "n$i.wav" "${notes[i]}" 1.0
  bells+=("n$i.wav" "${times[i]}" 0.3)
done
bell c.wav C5 1.2
bell g.wav G5 1.2
strike drum.wav C3 0.6 1:0.7:40 1.5:0.3:60 2.3:0.15:90
per_second 1.0
tone cymbal.wav 1.0 whitenoise synth 1.0 exp amod "$REPLY" 0 0 0 30 highpass 5000 lowpass 12000
arrange sound.wav "${bells[@]}" c.wav 0.49 0.3 g.wav 0.49 0.25 drum.wav 0.49 0.35 cymbal.wav 0.49 0.06 -- \
  pad 0 0.3 reverb 50 50 70 trim 0 1.9 gain -n 0 gain -l 12
