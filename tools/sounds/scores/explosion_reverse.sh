# The explosion played backwards: rubble flying back together as a tower rises again.
render_raw explosion forward.wav
effect "$OUT" forward.wav reverse
