# End-to-end scenarios: the built kalmora and its generated media, driven
# from outside on an X server of their own. `ctest -L e2e` runs just these.

# The close request a window manager would send; nothing else sends one.
add_executable(kalmora_send_close ${CMAKE_CURRENT_LIST_DIR}/send_close.cpp)
target_link_libraries(kalmora_send_close PRIVATE X11::X11)

# A slow disk under the game's media, loaded into the game with LD_PRELOAD.
# Built without the sanitizers: the game's own runtime comes first.
add_library(kalmora_slow_reads MODULE ${CMAKE_CURRENT_LIST_DIR}/slow_reads.cpp)
target_link_libraries(kalmora_slow_reads PRIVATE ${CMAKE_DL_LIBS})
target_compile_options(kalmora_slow_reads PRIVATE -fno-sanitize=all)
target_link_options(kalmora_slow_reads PRIVATE -fno-sanitize=all)

if(NOT KALMORA_MEDIA)
  message(STATUS "End-to-end tests need the generated media (KALMORA_MEDIA); not registered")
  return()
endif()

# The driver needs Pillow and numpy, which the system's interpreter has.
find_program(KALMORA_E2E_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
foreach(tool Xvfb xdotool xprop xwininfo xlogo import xrandr xrdb openbox)
  find_program(KALMORA_E2E_${tool} ${tool} REQUIRED)
endforeach()

# Most distributions ship SDL 1.2 as sdl12-compat, SDL 1.2's interface over
# SDL 2; Debian 12 installs it beside the classic library, which the game is
# built against. Every scenario runs once with each; `ctest -L compat` runs
# the second set alone.
find_path(KALMORA_SDL12_COMPAT_DIR libSDL-1.2.so.0
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/sdl12-compat NO_DEFAULT_PATH REQUIRED)

set(e2e_scenarios
  start_up play_level lose quit_dialog options display uncover uncover_managed missing_media
  slow_disk slow_disk_exit slow_disk_stopped
  no_audio junk_settings motion_burst no_display hostile_files signal_term signal_int signal_hup
  fullscreen_wide fullscreen_tall fullscreen_two_monitors fullscreen_monitor_removed
  fullscreen_one_monitor_left fullscreen_resolution_changed
  window_scale_2x window_scale_1_5x window_scale_fits window_scale_none
  stopped_during_start_up window_gone stopped_and_resumed two_copies resting_pointer
  stuck_sound frozen_sound sound_server_restarted sound_server_late starved players_scaling)
# Under openbox, a click on sdl12-compat's window was not seen to press the
# tile beside the covering window; that scenario runs on the classic library.
set(classic_only_scenarios uncover_managed)
foreach(scenario IN LISTS e2e_scenarios)
  set(libraries classic compat)
  if(scenario IN_LIST classic_only_scenarios)
    set(libraries classic)
  endif()
  foreach(library IN LISTS libraries)
    if(library STREQUAL "classic")
      set(test e2e_${scenario})
      set(library_option)
      set(labels e2e)
    else()
      set(test e2e_compat_${scenario})
      set(library_option --sdl-dir ${KALMORA_SDL12_COMPAT_DIR})
      set(labels e2e compat)
    endif()
    add_test(NAME ${test}
      COMMAND ${KALMORA_E2E_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/kalmora_e2e.py
              --game $<TARGET_FILE:kalmora> --send-close $<TARGET_FILE:kalmora_send_close>
              --slow-reads $<TARGET_FILE:kalmora_slow_reads>
              ${library_option} ${scenario})
    if(KALMORA_SANITIZE)
      # Address and undefined-behaviour errors fail a scenario through the
      # game's exit status. Leaks are not checked here: the whole program
      # ends in SDL_Quit, which unloads libGL and the Mesa driver, and leaks
      # are then reported from modules already gone, which no suppression
      # can name.
      list(APPEND labels sanitize)
      set_tests_properties(${test} PROPERTIES ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
    endif()
    # Each scenario runs its own X server, so they may run side by side.
    set_tests_properties(${test} PROPERTIES LABELS "${labels}" TIMEOUT 150)
    if(scenario MATCHES "^window_scale_")
      # Reading a 3840x2160 screen back is slow.
      set_tests_properties(${test} PROPERTIES TIMEOUT 300)
    endif()
    if(scenario STREQUAL "motion_burst")
      # Its sweep may take up to two minutes on a loaded machine.
      set_tests_properties(${test} PROPERTIES TIMEOUT 400)
    endif()
  endforeach()
endforeach()
