# Runs at install time: the launcher <prefix>/bin/kalmora and the desktop
# entry that starts it.

# The launcher path as one argument of a desktop entry's Exec key. A path
# with anything but plain ASCII letters, digits and a few safe signs is
# quoted: inside the quotes ", `, $ and \ take a backslash, and then every
# backslash is doubled again, since Exec is also a string value whose own
# escapes are undone first. A % is a field code unless doubled.
function(desktop_exec_argument path out)
  if(path MATCHES "[^-A-Za-z0-9/._+,=:@%]")
    string(REPLACE "\\" "\\\\" path "${path}")
    string(REPLACE "\"" "\\\"" path "${path}")
    string(REPLACE "`" "\\`" path "${path}")
    string(REPLACE "$" "\\$" path "${path}")
    set(path "\"${path}\"")
    string(REPLACE "\\" "\\\\" path "${path}")
  endif()
  string(REPLACE "%" "%%" path "${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

set(prefix "${CMAKE_INSTALL_PREFIX}")
if(NOT IS_ABSOLUTE "${prefix}")
  get_filename_component(prefix "${prefix}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
endif()
file(MAKE_DIRECTORY "${KALMORA_STAGING}")
file(REMOVE "${KALMORA_STAGING}/kalmora")
file(CREATE_LINK ../share/kalmora/kalmora "${KALMORA_STAGING}/kalmora" SYMBOLIC)
desktop_exec_argument("${prefix}/bin/kalmora" KALMORA_LAUNCHER)
configure_file("${KALMORA_DESKTOP_TEMPLATE}" "${KALMORA_STAGING}/org.kalmora.Kalmora.desktop" @ONLY)
file(INSTALL "${KALMORA_STAGING}/kalmora" DESTINATION "${CMAKE_INSTALL_PREFIX}/bin")
file(INSTALL "${KALMORA_STAGING}/org.kalmora.Kalmora.desktop"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications")
