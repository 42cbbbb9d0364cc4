# The blacksmith at the anvil: two quick strikes, then a ringing blow.
strike() {
  metal "$1.ring.wav" "$2" 820 "$3" "$4" 1 2.63 4.21 5.9 7.3
  sweep "$1.thud.wav" 0.12 190 70 "$3"
  noise "$1.hit.wav" 0.03 white "$(awk -v a="$3" 'BEGIN { print a * 0.5 }')" 0.0005 0.028 lowpass 2500
  mix "$1" "$1.ring.wav" "$1.thud.wav" "$1.hit.wav"
}
strike s1.wav 0.4 0.8 0.18
strike s2.wav 0.4 0.6 0.18
strike s3.wav 1.3 1 0.8
at d2.wav 0.22 s2.wav
at d3.wav 0.5 s3.wav
mix all.wav s1.wav d2.wav d3.wav
effect "$OUT" all.wav pad 0 0.2 reverb 30 50 40
