# "Piece Fall Sound": a piece drops into its place with a small wooden
# "tock": a hardwood block struck (partials 1, 2.57 and 4.18 times its G5,
# all short), the click of its landing and a soft thud under it.
loudness=-12
tick land.wav 0.008 3500
strike tock.wav G5 0.12 1:0.6:60 2.57:0.25:90 4.18:0.12:100
tone thud.wav 0.08 sine 180/110 fade h 0.002 0.08 0.07
arrange sound.wav land.wav 0 0.9 tock.wav 0 0.7 thud.wav 0 0.4
