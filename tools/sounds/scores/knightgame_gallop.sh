# A horse at the gallop on packed earth: three hoofbeats and a breath of air, twice a second,
# for as long as the charge lasts.
hoof() {
  sweep "$1.thud.wav" 0.09 "$2" 62 0.9
  noise "$1.dirt.wav" 0.07 brown 0.5 0.001 0.06 lowpass 900
  mix "$1" "$1.thud.wav" "$1.dirt.wav"
}
hoof h1.wav 190
hoof h2.wav 170
hoof h3.wav 210
beats=()
for half in 0.3 0.8; do
  for step in "0 h1.wav" "0.085 h2.wav" "0.17 h3.wav"; do
    set -- $step
    t=$(awk -v a="$half" -v b="$1" 'BEGIN { printf "%.3f", a + b }')
    at "b$half-$2" "$t" "$2"
    beats+=("b$half-$2")
  done
done
# The ground rumbles under the hooves all through, so that the loop never falls silent.
noise rumble.wav 1 brown 0.1 0.001 0.001 lowpass 300
mix all.wav rumble.wav "${beats[@]}"
effect "$OUT" all.wav reverb 15 50 20
