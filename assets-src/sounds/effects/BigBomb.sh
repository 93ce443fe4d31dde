# "Big Bomb Sound": a deep warm "boom": the crack of the blast, a sine
# falling from 120 to 35 Hz with its octave, a long rumble of low noise and
# a brighter puff, pressed together so that it hits hard, in a bigger room.
# It is rare, and among the loudest sounds of the game.
loudness=-7
tick crack.wav 0.06 1200
tone thump.wav 1.0 sine 120/35 synth 1.0 sine mix 240/70 fade h 0.005 fade l 0 1.0 1.0
tone rumble.wav 1.2 brownnoise lowpass 400 fade h 0.01 fade l 0 1.2 1.2
tone puff.wav 0.5 pinknoise lowpass 2000 lowpass 3000 fade h 0.005 fade l 0 0.5 0.5
arrange sound.wav crack.wav 0 0.5 thump.wav 0 0.8 rumble.wav 0 0.6 puff.wav 0 0.4 -- pad 0 0.4 reverb 50 60 80 \
  gain -n 0 gain -l 12
