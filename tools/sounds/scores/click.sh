# A soft wooden tick, short enough to sit under a finger's tap.
tone tick.wav 0.04 2100 0.5 0.012
tone body.wav 0.04 720 0.35 0.02
noise tap.wav 0.012 white 0.25 0.0005 0.011 lowpass 3500
mix all.wav tick.wav body.wav tap.wav
effect "$OUT" all.wav lowpass 5000
