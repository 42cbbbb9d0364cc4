# Building blocks for the scores of noises: each writes a mono 44.1 kHz float WAV.
# Sourced by the scores run by `render`; every function takes the output file first.

RATE=44100
SOX=(sox -q -V1 -R) # -R: the same noise on every run, so that a render repeats exactly
FMT=(-r "$RATE" -c 1 -e floating-point -b 32)

# tone OUT SECONDS FREQ [AMP] [DECAY_SECONDS]: a sine that dies away over DECAY_SECONDS.
tone() {
  local out=$1 len=$2 freq=$3 amp=${4:-1} decay=${5:-$2}
  "${SOX[@]}" -n "${FMT[@]}" "$out" synth "$len" sine "$freq" vol "$amp" fade l 0.002 "$len" "$decay"
}

# sweep OUT SECONDS FROM TO [AMP]: a sine gliding from one pitch to another, dying away.
sweep() {
  local out=$1 len=$2 from=$3 to=$4 amp=${5:-1}
  "${SOX[@]}" -n "${FMT[@]}" "$out" synth "$len" sine "$from:$to" vol "$amp" fade l 0.002 "$len" "$len"
}

# pluck OUT SECONDS FREQ [AMP]: a plucked string.
pluck() {
  local out=$1 len=$2 freq=$3 amp=${4:-1}
  "${SOX[@]}" -n "${FMT[@]}" "$out" synth "$len" pluck "$freq" vol "$amp" fade l 0.001 "$len" "$len"
}

# noise OUT SECONDS COLOUR AMP FADE_IN FADE_OUT [EFFECT...]: white, pink or brown noise with
# a fade in and a fade out, then the given sox effects (filters).
noise() {
  local out=$1 len=$2 colour=$3 amp=$4 in=$5 fade_out=$6
  shift 6
  "${SOX[@]}" -n "${FMT[@]}" "$out" synth "$len" "${colour}noise" vol "$amp" "$@" fade h "$in" "$len" "$fade_out"
}

# metal OUT SECONDS BASE AMP DECAY RATIO...: struck metal, the sum of sines at BASE × each
# (inharmonic) ratio, the higher partials weaker and shorter.
metal() {
  local out=$1 len=$2 base=$3 amp=$4 decay=$5
  shift 5
  local parts=() n=1 ratio
  for ratio in "$@"; do
    local f=$(awk -v b="$base" -v r="$ratio" 'BEGIN { printf "%.2f", b * r }')
    local a=$(awk -v a="$amp" -v n="$n" 'BEGIN { printf "%.4f", a / n }')
    local d=$(awk -v d="$decay" -v n="$n" 'BEGIN { printf "%.4f", d / (0.6 + 0.4 * n) }')
    tone "$out.p$n.wav" "$len" "$f" "$a" "$d"
    parts+=("$out.p$n.wav")
    n=$((n + 1))
  done
  mix "$out" "${parts[@]}"
  rm -f "${parts[@]}"
}

# at OUT SECONDS IN: IN delayed by SECONDS of silence.
at() {
  "${SOX[@]}" "$3" "${FMT[@]}" "$1" pad "$2" 0
}

# mix OUT IN...: the inputs added together, at their own levels.
mix() {
  local out=$1
  shift
  if [ $# -eq 1 ]; then
    cp "$1" "$out"
    return
  fi
  local args=() f
  for f in "$@"; do args+=(-v 1 "$f"); done
  "${SOX[@]}" -m "${args[@]}" "${FMT[@]}" "$out"
}

# effect OUT IN EFFECT...: IN through sox effects.
effect() {
  local out=$1 in=$2
  shift 2
  "${SOX[@]}" "$in" "${FMT[@]}" "$out" "$@"
}
