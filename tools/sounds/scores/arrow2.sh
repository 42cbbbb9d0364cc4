# An arrow strikes wood: a dull thunk, then the shaft quivering as it settles.
sweep thunk.wav 0.18 220 60 1
noise tap.wav 0.02 white 0.7 0.0005 0.019 lowpass 3000
tone shaft.wav 0.5 180 0.6 0.5
tone shaft2.wav 0.5 360 0.3 0.35
mix body.wav shaft.wav shaft2.wav
effect quiver.wav body.wav tremolo 22 90
at late.wav 0.03 quiver.wav
mix all.wav thunk.wav tap.wav late.wav
effect "$OUT" all.wav reverb 20 50 30
