# The hardening that Debian's build flags give a package: the stack protector, checked string and
# memory functions, format strings that must be literal, and full RELRO (relocations made read-only
# and every symbol bound at start-up). The fortified functions need the optimiser, and the
# sanitizer and fuzz builds instrument the same places their own way, so those builds take the
# link part alone.
option(VELMORA_HARDEN "Build with the stack protector, fortified functions and full RELRO" ON)

set(VELMORA_HARDENED_CODE OFF)
if(VELMORA_HARDEN)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  if(NOT VELMORA_SANITIZE AND NOT VELMORA_FUZZ AND build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
    set(VELMORA_HARDENED_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security -U_FORTIFY_SOURCE
                        -D_FORTIFY_SOURCE=2)
  endif()
endif()
