# Two swords drawn from their sheaths, one after the other, each ringing as it comes free.
blade() {
  noise "$1.scrape.wav" 0.45 white 0.5 0.3 0.12 highpass 2500 bandpass "$2" 2q
  metal "$1.ring.wav" 1.1 "$3" 0.7 0.8 1 2.76 5.4 8.93
  at "$1.ring2.wav" 0.4 "$1.ring.wav"
  mix "$1" "$1.scrape.wav" "$1.ring2.wav"
}
blade b1.wav 4500 1850
blade b2.wav 5200 2070
at late.wav 0.28 b2.wav
mix all.wav b1.wav late.wav
effect "$OUT" all.wav reverb 30 50 40
