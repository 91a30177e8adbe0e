# Benchmark programs, built by `cmake --build <build> --target bench` and
# run by bench/run.sh. None of them is part of the game or of the tests.
set(bench_dir ${PROJECT_SOURCE_DIR}/bench)
find_package(X11)
if(NOT X11_FOUND)
  message(STATUS "The benchmarks need X11's headers (libx11-dev); not configured")
  return()
endif()

add_executable(kalmora_bare_window EXCLUDE_FROM_ALL ${bench_dir}/bare_window.cpp)
target_link_libraries(kalmora_bare_window PRIVATE SDL::SDL OpenGL::GL)

add_executable(kalmora_bare_redraw EXCLUDE_FROM_ALL ${bench_dir}/bare_redraw.cpp)
target_link_libraries(kalmora_bare_redraw PRIVATE SDL::SDL OpenGL::GL OpenGL::GLU)

add_library(kalmora_first_frame MODULE EXCLUDE_FROM_ALL ${bench_dir}/first_frame_shim.cpp)
target_link_libraries(kalmora_first_frame PRIVATE OpenGL::GL OpenGL::GLX X11::X11 ${CMAKE_DL_LIBS})

add_executable(kalmora_launch EXCLUDE_FROM_ALL ${bench_dir}/launch.cpp)

add_executable(kalmora_tick_bench EXCLUDE_FROM_ALL ${bench_dir}/tick_bench.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/pin_gl_driver.cpp)
target_link_libraries(kalmora_tick_bench PRIVATE kalmora_test_support)

set_target_properties(kalmora_bare_window kalmora_bare_redraw kalmora_first_frame kalmora_launch
  kalmora_tick_bench
  PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench
             LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
add_custom_target(bench DEPENDS kalmora kalmora_bare_window kalmora_bare_redraw kalmora_first_frame
  kalmora_launch kalmora_tick_bench)
