# Compiler flags shared by every target of the project.
add_library(tv_options INTERFACE)
target_compile_options(tv_options INTERFACE
  -Wall -Wextra -Wpedantic
  # Measurements are defined step by step in single precision: a fused
  # multiply-add would change the last bits of stored results.
  -ffp-contract=off)
if(TV_WERROR)
  target_compile_options(tv_options INTERFACE -Werror)
  # GCC 12's optimiser reports overlaps and bounds inside libstdc++'s own
  # string building (operator+ on temporaries) that cannot happen; they stay
  # warnings there instead of stopping the build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(tv_options INTERFACE
      -Wno-error=restrict -Wno-error=array-bounds -Wno-error=stringop-overflow)
  endif()
endif()
target_include_directories(tv_options INTERFACE ${PROJECT_SOURCE_DIR})

# Release programs keep only the functions and data they reach: the program
# file is smaller, and start-up maps and relocates less of it.
target_compile_options(tv_options INTERFACE $<$<CONFIG:Release>:-ffunction-sections -fdata-sections>)
target_link_options(tv_options INTERFACE $<$<CONFIG:Release>:LINKER:--gc-sections>)

if(TV_SANITIZE)
  set(_tv_san -fsanitize=address,undefined -fno-sanitize-recover=undefined
              -fno-omit-frame-pointer)
  target_compile_options(tv_options INTERFACE ${_tv_san})
  target_link_options(tv_options INTERFACE ${_tv_san})
endif()

if(TV_FUZZ)
  # Instrument every library for coverage guidance; the fuzzer targets add
  # the libFuzzer main themselves.
  target_compile_options(tv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(tv_options INTERFACE -fsanitize=address,undefined)
endif()

if(CMAKE_CXX_FLAGS MATCHES "fast-math")
  message(FATAL_ERROR "-ffast-math changes measurement results; do not use it")
endif()
