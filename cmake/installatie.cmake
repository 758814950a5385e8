# What a Linux desktop expects of an installed program: the program, its
# menu entry (which also opens .dbso files from the file manager), the MIME
# type of those files, the icon at the usual sizes of the hicolor theme and
# the AppStream description for software centres.
set(SORVEK_APP_ID nl.velmora.Sorvek)
install(TARGETS sorvek RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${SORVEK_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/data/${SORVEK_APP_ID}.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_SOURCE_DIR}/data/${SORVEK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# `cmake --build <dir> --target pot` extracts every translatable text into
# <dir>/po/Velmoradesktop.pot (the desktop library) and <dir>/po/Sorvek.pot
# (the program), the templates translators start a catalogue from.
find_program(XGETTEXT_EXECUTABLE xgettext)
if(XGETTEXT_EXECUTABLE)
  set(SORVEK_XGETTEXT_OPTIES
    --language=C++ --from-code=UTF-8 --sort-by-file --add-comments=TRANSLATORS
    --package-name=Sorvek --package-version=${PROJECT_VERSION}
    --keyword=_ --keyword=wxTRANSLATE --keyword=wxPLURAL:1,2
    --keyword=wxGETTEXT_IN_CONTEXT:1c,2 --keyword=wxTRANSLATE_IN_CONTEXT:1c,2
    --keyword=wxGETTEXT_IN_CONTEXT_PLURAL:1c,2,3 --keyword=wxGetTranslation)
  file(GLOB_RECURSE SORVEK_POT_DESKTOP CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/desktop/*.cpp ${CMAKE_SOURCE_DIR}/desktop/*.h)
  file(GLOB_RECURSE SORVEK_POT_PROGRAMMA CONFIGURE_DEPENDS
    RELATIVE ${CMAKE_SOURCE_DIR}
    ${CMAKE_SOURCE_DIR}/toepassing/*.cpp ${CMAKE_SOURCE_DIR}/toepassing/*.h
    ${CMAKE_SOURCE_DIR}/passwordgenerator/*.cpp ${CMAKE_SOURCE_DIR}/passwordgenerator/*.h)
  add_custom_target(pot
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/po
    COMMAND ${XGETTEXT_EXECUTABLE} ${SORVEK_XGETTEXT_OPTIES}
      -o ${CMAKE_BINARY_DIR}/po/Velmoradesktop.pot ${SORVEK_POT_DESKTOP}
    COMMAND ${XGETTEXT_EXECUTABLE} ${SORVEK_XGETTEXT_OPTIES}
      -o ${CMAKE_BINARY_DIR}/po/Sorvek.pot ${SORVEK_POT_PROGRAMMA}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Extracting translatable texts into po/*.pot"
    VERBATIM)
endif()
