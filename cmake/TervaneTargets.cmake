# Subsystem targets and their layering.
#
# Every subsystem folder is one library target declared with
#   tv_add_subsystem(<name> LEVEL <n> [DEPS <subsystem>...] [LIBS <other>...])
# Its sources are the *.cpp files of the folder (and of the sub-folders listed
# in SUBDIRS). DEPS names other subsystems; a subsystem may depend only on
# lower levels, so a call from foundation (1) up to config (3) fails at
# configure time. The platform layer has level 0 and may be used by all.
#
# Tests of a subsystem live in <folder>/tests/*_test.cpp and build into one
# test binary per subsystem (tv_add_subsystem_tests), to keep link time low.

define_property(TARGET PROPERTY TV_LEVEL
  BRIEF_DOCS "Layer of a subsystem target" FULL_DOCS "0 platform, 1 foundation ... 8 orders")

function(tv_add_subsystem name)
  cmake_parse_arguments(ARG "" "LEVEL" "DEPS;LIBS;SUBDIRS" ${ARGN})
  if(NOT DEFINED ARG_LEVEL)
    message(FATAL_ERROR "tv_add_subsystem(${name}): LEVEL is required")
  endif()
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub IN LISTS ARG_SUBDIRS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  _tv_add_leveled_library(tv_${name} ${ARG_LEVEL} "" SOURCES ${sources} DEPS ${ARG_DEPS} LIBS ${ARG_LIBS})
endfunction()

# Declares <target> of <level> from its SOURCES (an interface library while
# it has none yet), linked to the build options, to the subsystems in DEPS
# (lower ones, and <own>: see below) and to the other libraries in LIBS.
function(_tv_add_leveled_library target level own)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LIBS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    set_property(GLOBAL APPEND PROPERTY TV_LIBRARIES ${target})
    set(scope PUBLIC)
  else()
    # A library whose first sources have not arrived yet.
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  set_target_properties(${target} PROPERTIES TV_LEVEL ${level})
  target_link_libraries(${target} ${scope} tv_options)
  _tv_link_lower_subsystems(${target} ${scope} ${level} "${own}" ${ARG_DEPS})
  if(ARG_LIBS)
    target_link_libraries(${target} ${scope} ${ARG_LIBS})
  endif()
endfunction()

# Links <target> (of level <level>) to the subsystems named, refusing any of
# the same or a higher level except <own>, the subsystem the target belongs to.
function(_tv_link_lower_subsystems target scope level own)
  foreach(dep IN LISTS ARGN)
    set(dep_target tv_${dep})
    if(NOT TARGET ${dep_target})
      message(FATAL_ERROR "${target}: unknown or not yet declared subsystem '${dep}'")
    endif()
    get_target_property(dep_level ${dep_target} TV_LEVEL)
    if(NOT dep STREQUAL own AND NOT dep_level LESS level)
      message(FATAL_ERROR "${target} (level ${level}) may not link ${dep_target} "
                          "(level ${dep_level}): calls go only to lower subsystems")
    endif()
    target_link_libraries(${target} ${scope} ${dep_target})
  endforeach()
endfunction()

# A further library of a subsystem, kept apart for what it links (Qt widgets,
# OpenGL) so the subsystem's own target does not. It has its subsystem's
# level and may link that subsystem and lower ones only.
#   tv_add_subsystem_part(<target> OF <subsystem> SOURCES <file>...
#                         [DEPS <subsystem>...] [LIBS <other>...])
function(tv_add_subsystem_part target)
  cmake_parse_arguments(ARG "" "OF" "SOURCES;DEPS;LIBS" ${ARGN})
  if(NOT TARGET tv_${ARG_OF})
    message(FATAL_ERROR "tv_add_subsystem_part(${target}): unknown subsystem '${ARG_OF}'")
  endif()
  get_target_property(level tv_${ARG_OF} TV_LEVEL)
  _tv_add_leveled_library(${target} ${level} ${ARG_OF} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS} LIBS ${ARG_LIBS})
endfunction()

# Every library of the tree (TV_LIBRARIES) linked whole into one program: a
# function defined in two libraries then fails the link, where a program
# linking only some of their objects would silently take the first one.
function(tv_add_link_all_test)
  get_property(libraries GLOBAL PROPERTY TV_LIBRARIES)
  add_executable(tv_link_all ${PROJECT_SOURCE_DIR}/testsupport/link_all_main.cpp)
  set(whole "LINKER:--whole-archive")
  foreach(library IN LISTS libraries)
    list(APPEND whole "$<TARGET_FILE:${library}>")
  endforeach()
  list(APPEND whole "LINKER:--no-whole-archive")
  target_link_options(tv_link_all PRIVATE ${whole})
  # Linked again the usual way for their own dependencies and build order.
  target_link_libraries(tv_link_all PRIVATE ${libraries})
  add_test(NAME link_all_libraries COMMAND tv_link_all)
endfunction()

# A test program is linked at a fixed address (-no-pie): ctest starts it
# once per test, and the sanitizer test binaries are large enough that a
# position-independent one spends about half of each start applying its
# relocations. The program itself stays position-independent.
function(tv_link_test_program target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# One GoogleTest binary per subsystem from <folder>/tests/*.cpp.
function(tv_add_subsystem_tests name)
  if(NOT TV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT test_sources)
    return()
  endif()
  set(target tv_${name}_tests)
  add_executable(${target} ${test_sources})
  target_link_libraries(${target} PRIVATE tv_${name} tv_testsupport ${ARG_LIBS})
  tv_link_test_program(${target})
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A libFuzzer harness: <source> defines tv_fuzz_one(data, size), the single
# entry used both by libFuzzer (TV_FUZZ, clang) and by the corpus replay test
# that every build runs (see testsupport/fuzz_replay.h).
function(tv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SOURCE" "LIBS" ${ARGN})
  if(NOT TV_FUZZ)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "TV_FUZZ needs clang: configure with CXX=clang++")
  endif()
  add_executable(fuzz_${name} ${ARG_SOURCE})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_compile_definitions(fuzz_${name} PRIVATE TV_FUZZ_BUILD)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
endfunction()

# Fuzz harnesses of a subsystem's file readers: each fuzz/<name>_fuzz.cpp is
# compiled into the subsystem's test binary, where its seed corpus
# (testdata/fuzz/<name>/) is replayed as an ordinary test, and built as the
# libFuzzer program fuzz_<name> when TV_FUZZ is on.
#   tv_add_fuzz_harnesses(<subsystem> <name>...)
function(tv_add_fuzz_harnesses subsystem)
  foreach(name IN LISTS ARGN)
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/${name}_fuzz.cpp)
    if(TARGET tv_${subsystem}_tests)
      target_sources(tv_${subsystem}_tests PRIVATE ${source})
    endif()
    tv_add_fuzzer(${name} SOURCE ${source} LIBS tv_${subsystem})
  endforeach()
endfunction()
