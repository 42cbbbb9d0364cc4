# A clock ticking while the answer is awaited: tick and tock twice a second, for sixteen
# seconds, longer than the time allowed.
tone tick.wav 0.05 2600 0.6 0.02
tone tickb.wav 0.05 5980 0.25 0.01
tone tock.wav 0.05 1700 0.5 0.025
tone tockb.wav 0.05 3910 0.2 0.012
noise tap.wav 0.006 white 0.3 0.0003 0.005 lowpass 6000
mix tk.wav tick.wav tickb.wav tap.wav
mix tc.wav tock.wav tockb.wav tap.wav
at tc2.wav 0.5 tc.wav
mix unit.wav tk.wav tc2.wav
effect second.wav unit.wav pad 0 1 trim 0 1
effect "$OUT" second.wav repeat 15
