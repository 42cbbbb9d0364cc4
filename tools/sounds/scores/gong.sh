# A large bronze gong struck once with a soft mallet: its low partials beat slowly as they fade,
# while a shimmer of higher ones swells up after the stroke and dies away.
metal ring.wav 4 98 1 3.2 1 1.013 1.52 1.99 2.44 2.95 3.52 4.2
metal shimmer.wav 3.5 520 0.35 2.4 1 1.27 1.61 1.93 2.38 2.87
effect swell.wav shimmer.wav fade q 0.6 3.5 2.5
sweep thud.wav 0.25 120 55 0.6
noise brush.wav 0.6 pink 0.15 0.05 0.5 lowpass 1800
mix all.wav ring.wav swell.wav thud.wav brush.wav
effect "$OUT" all.wav reverb 40 60 60
