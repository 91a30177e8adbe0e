# An installed Kalmora keeps its settings and log beside its executable, so
# the game folder goes under <prefix>/share/kalmora, which the player owns
# for a prefix such as ~/.local. The launcher and the desktop entry name that
# folder by its full path, worked out at install time so that
# `cmake --install build --prefix DIR` may choose any DIR.
install(TARGETS kalmora RUNTIME DESTINATION share/kalmora)
if(KALMORA_MEDIA)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/media/ DESTINATION share/kalmora/media)
  foreach(size IN LISTS KALMORA_ICON_SIZES)
    install(FILES ${PROJECT_BINARY_DIR}/icons/kalmora-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kalmora.png)
  endforeach()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/org.kalmora.Kalmora.metainfo.xml DESTINATION share/metainfo)

set(KALMORA_DESKTOP_TEMPLATE ${PROJECT_SOURCE_DIR}/data/org.kalmora.Kalmora.desktop.in)
set(KALMORA_STAGING ${PROJECT_BINARY_DIR}/install-staging)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  if(NOT IS_ABSOLUTE \"\${prefix}\")
    get_filename_component(prefix \"\${prefix}\" ABSOLUTE BASE_DIR \"\${CMAKE_CURRENT_BINARY_DIR}\")
  endif()
  file(MAKE_DIRECTORY \"${KALMORA_STAGING}\")
  file(WRITE \"${KALMORA_STAGING}/kalmora\"
       \"#!/bin/sh\\n# Started by its full path, the game finds its files beside itself.\\nexec \\\"\${prefix}/share/kalmora/kalmora\\\" \\\"\\$@\\\"\\n\")
  set(KALMORA_LAUNCHER \"\${prefix}/bin/kalmora\")
  configure_file(\"${KALMORA_DESKTOP_TEMPLATE}\" \"${KALMORA_STAGING}/org.kalmora.Kalmora.desktop\" @ONLY)
  file(INSTALL \"${KALMORA_STAGING}/kalmora\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  file(INSTALL \"${KALMORA_STAGING}/org.kalmora.Kalmora.desktop\"
       DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/applications\")
")

# Removes exactly what the last install wrote, then the game's folders if
# nothing else is left in them: the player's opt.dat and log.txt stay.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Uninstalling Kalmora")
