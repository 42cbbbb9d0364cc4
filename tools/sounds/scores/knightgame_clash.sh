# Two lances meet on the shields: the crack of splintering wood, the ring of struck steel and a
# thump as the weaker knight goes down.
noise crack.wav 0.22 white 0.8 0.001 0.2 highpass 1200 lowpass 6000
sweep snap.wav 0.12 900 180 0.7
metal ring.wav 0.9 620 0.6 0.7 1 2.41 3.9 6.2
sweep thump.wav 0.3 120 45 0.9
at late.wav 0.35 thump.wav
mix all.wav crack.wav snap.wav ring.wav late.wav
effect "$OUT" all.wav reverb 25 50 30
