# Message catalogues. For every language in po/LINGUAS and every domain
# (the desktop library "Velmoradesktop", the application "Sorvek" and an
# empty fallback "wxstd" used only when the toolkit's own catalogue is not
# installed) po/<domain>/<language>.po is compiled, or the empty po/leeg.po
# when there is no translation yet. The .mo files go next to the program
# (<build>/locale) and the test programs (<build>/tests/locale), and are
# installed under <prefix>/share/Velmora/Sorvek/locale.
find_program(MSGFMT_EXECUTABLE msgfmt)
if(NOT MSGFMT_EXECUTABLE)
  message(WARNING "msgfmt (gettext) not found: message catalogues are not built")
  return()
endif()

file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS SORVEK_TALEN REGEX "^[A-Za-z_]+$")
set(SORVEK_CATALOGI "")
foreach(taal ${SORVEK_TALEN})
  foreach(domein Velmoradesktop Sorvek wxstd)
    set(bron ${CMAKE_SOURCE_DIR}/po/${domein}/${taal}.po)
    if(NOT EXISTS ${bron})
      set(bron ${CMAKE_SOURCE_DIR}/po/leeg.po)
    endif()
    set(doel ${CMAKE_BINARY_DIR}/locale/${taal}/LC_MESSAGES/${domein}.mo)
    set(testdoel ${CMAKE_BINARY_DIR}/tests/locale/${taal}/LC_MESSAGES/${domein}.mo)
    add_custom_command(
      OUTPUT ${doel} ${testdoel}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${taal}/LC_MESSAGES
      COMMAND ${MSGFMT_EXECUTABLE} --check-format -o ${doel} ${bron}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tests/locale/${taal}/LC_MESSAGES
      COMMAND ${CMAKE_COMMAND} -E copy ${doel} ${testdoel}
      DEPENDS ${bron}
      VERBATIM)
    list(APPEND SORVEK_CATALOGI ${doel} ${testdoel})
  endforeach()
endforeach()
add_custom_target(sorvek_catalogi ALL DEPENDS ${SORVEK_CATALOGI})
add_dependencies(sorvek sorvek_catalogi)
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION ${CMAKE_INSTALL_DATADIR}/Velmora/Sorvek/locale)
