# The pictures and sounds are generated from the scripts under tools/ into
# media/ beside the executable; they are rebuilt only when a script changes.
find_program(KALMORA_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT KALMORA_PYTHON)
  find_program(KALMORA_PYTHON NAMES python3 REQUIRED)
endif()

# The file names are the first word of each line of the manifest.
set(media_manifest ${PROJECT_SOURCE_DIR}/tools/media/manifest.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${media_manifest})
file(STRINGS ${media_manifest} media_lines REGEX "^[^# ]")
set(KALMORA_MEDIA_FILES)
foreach(line IN LISTS media_lines)
  string(REGEX MATCH "^[^ ]+" file "${line}")
  list(APPEND KALMORA_MEDIA_FILES ${file})
endforeach()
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
  DEPENDS ${media_scripts} ${media_manifest}
  COMMENT "Generating pictures and sounds"
  VERBATIM)
add_custom_target(media ALL DEPENDS ${media_outputs})
