# "Blocker Blocked Sound": a move the blocker will not allow: a dull,
# friendly "bonk-bonk", E4 then C4 on a muted triangle, each with the dull
# knock of a padded mallet.
loudness=-14
tone a.wav 0.12 triangle E4 lowpass 900 fade h 0.004 fade l 0 0.12 0.12
tone b.wav 0.16 triangle C4 lowpass 900 fade h 0.004 fade l 0 0.16 0.16
tick knock.wav 0.015 900
arrange sound.wav a.wav 0 0.6 knock.wav 0 0.25 b.wav 0.13 0.6 knock.wav 0.13 0.25
