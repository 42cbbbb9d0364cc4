# A tower blown apart: a deep boom, a burst of rubble, and the rumble dying away within a second
# and a half.
sweep boom.wav 0.9 95 28 1
noise rumble.wav 1.5 brown 1 0.004 1.4 lowpass 260
noise burst.wav 0.55 pink 0.8 0.002 0.5 lowpass 2600
noise debris.wav 0.9 white 0.12 0.1 0.7 bandpass 1400 1.2q
at debris2.wav 0.15 debris.wav
mix all.wav boom.wav rumble.wav burst.wav debris2.wav
effect "$OUT" all.wav overdrive 6 reverb 35 60 50
