# "Warning Sound": a gentle two-tone call, A5 then E5 twice, on a soft
# triangle with a little vibrato, each tone begun by a soft mallet's tap:
# noticed, never alarming.
loudness=-11
tone hi.wav 0.16 triangle A5 lowpass 3000 tremolo 6 20 fade h 0.01 0.16 0.04
tone lo.wav 0.2 triangle E5 lowpass 3000 tremolo 6 20 fade h 0.01 0.2 0.06
tick tap.wav 0.012 2500
arrange sound.wav hi.wav 0 0.6 lo.wav 0.18 0.6 hi.wav 0.42 0.6 lo.wav 0.6 0.6 \
  tap.wav 0 0.15 tap.wav 0.18 0.15 tap.wav 0.42 0.15 tap.wav 0.6 0.15
