# `cmake --install build --prefix DIR` puts the game folder under
# DIR/share/kalmora. For a prefix the player owns, such as ~/.local, the
# settings and log stay in that folder, beside the executable. The launcher
# is a link to the executable, which finds its folder through the link; the
# desktop entry names the launcher by its full path, worked out at install
# time so that DIR may be any folder.
install(TARGETS kalmora RUNTIME DESTINATION share/kalmora)
if(KALMORA_MEDIA)
  install(DIRECTORY ${PROJECT_BINARY_DIR}/media/ DESTINATION share/kalmora/media)
  foreach(size IN LISTS KALMORA_ICON_SIZES)
    install(FILES ${PROJECT_BINARY_DIR}/icons/kalmora-${size}.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME kalmora.png)
  endforeach()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/data/org.kalmora.Kalmora.metainfo.xml DESTINATION share/metainfo)

install(CODE "
  set(KALMORA_DESKTOP_TEMPLATE \"${PROJECT_SOURCE_DIR}/data/org.kalmora.Kalmora.desktop.in\")
  set(KALMORA_STAGING \"${PROJECT_BINARY_DIR}/install-staging\")
")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_launcher.cmake)

# Removes exactly what the last install wrote, then the game's folders if
# nothing else is left in them: the player's opt.dat and log.txt stay.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${PROJECT_BINARY_DIR}/install_manifest.txt
          -P ${PROJECT_SOURCE_DIR}/cmake/uninstall.cmake
  COMMENT "Uninstalling Kalmora")

# The Debian package, built from this build's executable and media.
if(KALMORA_MEDIA)
  add_custom_target(package
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/package.sh ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
            ${PROJECT_BINARY_DIR}
    COMMENT "Building the Debian package"
    VERBATIM)
  add_dependencies(package kalmora media)
endif()
