# An arrow strikes wood: a dull thunk and the shaft quivering.
sweep thunk.wav 0.18 220 60 1
noise tap.wav 0.02 white 0.7 0.0005 0.019 lowpass 3000
tone shaft.wav 0.35 140 0.35 0.3
effect quiver.wav shaft.wav tremolo 18 80
at late.wav 0.02 quiver.wav
mix all.wav thunk.wav tap.wav late.wav
effect "$OUT" all.wav reverb 20 50 30
