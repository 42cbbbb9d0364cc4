# A few gold coins dropped onto a little pile: bright rings, each its own pitch, close together.
coin() { metal "$1" 0.4 "$2" "$3" 0.22 1 2.41 3.87 5.33; }
coin c1.wav 3100 1
coin c2.wav 3650 0.8
coin c3.wav 2780 0.9
coin c4.wav 3420 0.6
coin c5.wav 3960 0.45
at d2.wav 0.07 c2.wav
at d3.wav 0.12 c3.wav
at d4.wav 0.2 c4.wav
at d5.wav 0.31 c5.wav
mix all.wav c1.wav d2.wav d3.wav d4.wav d5.wav
effect "$OUT" all.wav pad 0 0.25 reverb 25 50 20
