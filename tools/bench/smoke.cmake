# Runs the quick benchmark and checks that it ends well and prints every figure with a number.
execute_process(COMMAND ${BENCH} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "velmora-bench ended with ${result}:\n${output}\n${errors}")
endif()
set(figures floor_ms match_frame_p50_ms match_frame_p99_ms village_frame_p99_ms window_open_max_ms longest_frame_ms start_ms
            still_frame_ms peak_rss_mb growth_mb idle_cpu_percent gpu_draw_calls_per_frame gpu_upload_bytes_per_frame gpu_texture_mb)
foreach(figure IN LISTS figures)
  if(NOT output MATCHES "(^|\n)${figure} -?[0-9]+(\\.[0-9]+)?\n")
    message(FATAL_ERROR "velmora-bench printed no figure ${figure}:\n${output}\n${errors}")
  endif()
endforeach()
message(STATUS "${output}")
