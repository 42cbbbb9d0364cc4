# A large bronze gong struck once with a soft mallet; its partials beat slowly as they fade.
metal ring.wav 4 98 1 3.2 1 1.013 1.52 1.99 2.44 2.95 3.52 4.2
sweep thud.wav 0.25 120 55 0.6
noise brush.wav 0.6 pink 0.15 0.05 0.5 lowpass 1800
mix all.wav ring.wav thud.wav brush.wav
effect "$OUT" all.wav reverb 40 60 60
