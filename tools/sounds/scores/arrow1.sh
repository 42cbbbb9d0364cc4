# An arrow leaves the bow: the string's twang and the whoosh of its flight.
pluck twang.wav 0.35 98 0.8
pluck over.wav 0.25 196 0.4
noise whoosh.wav 0.45 pink 0.6 0.15 0.3 bandpass 1800 1.5q
at flight.wav 0.05 whoosh.wav
mix all.wav twang.wav over.wav flight.wav
effect "$OUT" all.wav reverb 20 50 30
