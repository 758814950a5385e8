# The MIME type of .dbso files for a program run from the build folder
# (scripts/run.sh puts <build>/share first in XDG_DATA_DIRS; an installed
# program has it from <prefix>/share/mime). GTK's file chooser asks GLib for
# the type of every file it lists, and GLib opens a file whose name gives no
# certain type to read its head: with the type known, a .dbso file is typed
# by its name and never opened for it (SQLite's locks survive such a close
# all the same, desktop/platform/sqliteSloten.h). As soon as any data folder
# holds a compiled mime.cache, GLib reads the caches only and no plain glob
# file, so the definition is compiled here.
find_program(UPDATE_MIME_DATABASE_EXECUTABLE update-mime-database)
if(NOT UPDATE_MIME_DATABASE_EXECUTABLE)
  message(FATAL_ERROR "update-mime-database (shared-mime-info) not found; sh scripts/install-deps.sh installs it")
endif()
set(SORVEK_MIME_MAP ${CMAKE_BINARY_DIR}/share/mime)
add_custom_command(
  OUTPUT ${SORVEK_MIME_MAP}/mime.cache
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SORVEK_MIME_MAP}/packages
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/data/${SORVEK_APP_ID}.xml ${SORVEK_MIME_MAP}/packages/
  COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_DIRS=${CMAKE_BINARY_DIR}/share
    ${UPDATE_MIME_DATABASE_EXECUTABLE} ${SORVEK_MIME_MAP}
  DEPENDS ${CMAKE_SOURCE_DIR}/data/${SORVEK_APP_ID}.xml
  COMMENT "Compiling the .dbso MIME type into share/mime"
  VERBATIM)
add_custom_target(sorvek_mime ALL DEPENDS ${SORVEK_MIME_MAP}/mime.cache)
add_dependencies(sorvek sorvek_mime)
