# Robustness tests: long random runs, damaged media, interrupted settings
# writes. The fuzz targets build separately (fuzz/CMakeLists.txt, with clang;
# run_fuzz.sh builds and runs them).
set(hardening_dir ${CMAKE_CURRENT_LIST_DIR})

# The soak runs 100,000 ticks on Mesa's no-op driver: the whole OpenGL front
# end, contexts and texture uploads are real, only the pixels are not drawn,
# which would take most of the time. soak_drawn_tests runs the same program
# over fewer ticks with llvmpipe drawing every frame.
kalmora_test(soak_tests WINDOW LABELS soak
  SOURCES ${hardening_dir}/soak_test.cpp ${hardening_dir}/stand_in_media.cpp)
set_property(TEST soak_tests APPEND PROPERTY ENVIRONMENT GALLIUM_NOOP=1)
add_test(NAME soak_drawn_tests COMMAND ${KALMORA_XVFB_RUNNER} $<TARGET_FILE:soak_tests>)
get_test_property(soak_tests LABELS soak_labels)
get_test_property(soak_tests ENVIRONMENT soak_environment)
if(NOT soak_environment)
  set(soak_environment "")
endif()
list(REMOVE_ITEM soak_environment GALLIUM_NOOP=1)
set_tests_properties(soak_drawn_tests PROPERTIES LABELS "${soak_labels}"
  ENVIRONMENT "${soak_environment};KALMORA_SOAK_TICKS=3000;KALMORA_SOAK_SEED=78")
set_tests_properties(soak_tests soak_drawn_tests PROPERTIES TIMEOUT 900)

kalmora_test(bad_media_tests WINDOW SOURCES ${hardening_dir}/bad_media_test.cpp)
target_compile_definitions(bad_media_tests PRIVATE
  KALMORA_HARDENING_FIXTURES="${hardening_dir}/fixtures")

kalmora_test(settings_durability_tests SOURCES ${hardening_dir}/settings_durability_test.cpp)

# Links, pipes, folders and odd permissions where the game reads and writes,
# and files of other formats or hostile headers under the media's names.
# Its own process: it names the libraries before anything opens them.
kalmora_test(missing_libraries_tests WINDOW SOURCES ${hardening_dir}/missing_libraries_test.cpp)

kalmora_test(hostile_files_tests SOURCES ${hardening_dir}/hostile_files_test.cpp)
target_compile_definitions(hostile_files_tests PRIVATE
  KALMORA_HARDENING_FIXTURES="${hardening_dir}/fixtures")


# Closed standard descriptors, low limits and folders too deep, at start.
kalmora_test(starved_process_tests SOURCES ${hardening_dir}/starved_process_test.cpp)
