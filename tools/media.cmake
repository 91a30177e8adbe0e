# The pictures and sounds are generated from the scripts under tools/ into
# media/ beside the executable; they are rebuilt only when a script changes.
find_program(KALMORA_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KALMORA_PYTHON)
  find_program(KALMORA_PYTHON NAMES python3 REQUIRED)
endif()

set(KALMORA_MEDIA_FILES
  back1.jpg back2.jpg back3.jpg back4.jpg back5.jpg back6.jpg back7.jpg back8.jpg back9.jpg
  klocki.png kursor.png cyfry.png menu1.jpg menu2.jpg intro.jpg credits.jpg instrukcja.jpg
  gameover.jpg options.jpg areyousure.png goodwork.png yes.png no.png str_l.png str_r.png
  fullscreen.jpg
  m1.ogg m2.ogg gameover.ogg ays.ogg menu_fx1.ogg goodwork.ogg click.ogg lives.ogg)
set(KALMORA_ICON_SIZES 48 128 256)

set(media_outputs)
foreach(file IN LISTS KALMORA_MEDIA_FILES)
  list(APPEND media_outputs ${PROJECT_BINARY_DIR}/media/${file})
endforeach()
foreach(size IN LISTS KALMORA_ICON_SIZES)
  list(APPEND media_outputs ${PROJECT_BINARY_DIR}/icons/kalmora-${size}.png)
endforeach()

file(GLOB_RECURSE media_scripts CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.py)
add_custom_command(
  OUTPUT ${media_outputs}
  COMMAND ${KALMORA_PYTHON} ${PROJECT_SOURCE_DIR}/tools/generate_media.py
          --out ${PROJECT_BINARY_DIR}/media --icons ${PROJECT_BINARY_DIR}/icons
  DEPENDS ${media_scripts}
  COMMENT "Generating pictures and sounds"
  VERBATIM)
add_custom_target(media ALL DEPENDS ${media_outputs})
