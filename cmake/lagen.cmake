# The layer libraries. Each layer is one static library whose
# target_link_libraries are the only arrows it may follow downwards:
#
#   sorvek_vensters  toepassing/vensters/     the windows
#         |
#   sorvek_winkel    toepassing/ (but vensters/ and main.cpp)   the store
#         |
#   sorvek_database  desktop/wx/, the application classes in desktop/
#         |          (full toolkit: core, html; wxSQLite3, SQLite)
#   sorvek_basis     desktop/support/, desktop/platform/, passwordgenerator/,
#                    cipher and file splitter in desktop/ (toolkit base only)
#
# The base layer is compiled with the flags of the toolkit's base library
# (wxUSE_GUI=0): a GUI header there does not compile. A layer that calls
# upwards does not link: every layer is also linked whole into a small
# check program (sorvek_laagcontrole_<layer>) with nothing above it.
#
# Sources are found by folder, so a new file needs no CMake change. The top
# folder desktop/ mixes layers: its files belong with the application
# classes (database layer) unless named in SORVEK_BASIS_IN_DESKTOP. The
# platform layers of desktop/platform/ are base, but those named in
# SORVEK_GUI_IN_PLATFORM, which work on the toolkit's windows, and in
# SORVEK_SQLITE_IN_PLATFORM, which work on SQLite.

# ---- The toolkit, once as base library and once with its GUI ---------------
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base)
set(SORVEK_WX_BASIS_BIBLIOTHEKEN ${wxWidgets_LIBRARIES})
find_package(wxWidgets 3.2 REQUIRED COMPONENTS html core base)
list(REMOVE_DUPLICATES wxWidgets_DEFINITIONS)

add_library(sorvek_wx_basis INTERFACE)
target_include_directories(sorvek_wx_basis SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(sorvek_wx_basis INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(sorvek_wx_basis INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(sorvek_wx_basis INTERFACE ${SORVEK_WX_BASIS_BIBLIOTHEKEN})

add_library(sorvek_wx_gui INTERFACE)
target_link_libraries(sorvek_wx_gui INTERFACE sorvek_wx_basis ${wxWidgets_LIBRARIES})

# Compiles a target of the base layer (or a test or benchmark of it) without
# the toolkit's GUI: its GUI headers then stop with an error.
function(sorvek_zonder_gui doel)
  target_compile_definitions(${doel} PRIVATE wxUSE_GUI=0)
endfunction()

# Links doel (a test, fuzz target or benchmark) to a library of the layer
# laag (basis, database, winkel, vensters): sorvek_<laag>, or the library
# named; a target on the base layer is compiled without the GUI, as that
# layer is.
function(sorvek_koppel_laag doel laag)
  set(bibliotheek sorvek_${laag})
  if(ARGC GREATER 2)
    set(bibliotheek ${ARGV2})
  endif()
  target_link_libraries(${doel} PRIVATE ${bibliotheek})
  if(laag STREQUAL "basis")
    sorvek_zonder_gui(${doel})
  endif()
endfunction()

# ---- Sources by layer -----------------------------------------------------
set(SORVEK_BASIS_IN_DESKTOP
  desktopBotan.cpp
  desktopFunkties.cpp
  desktopVeiligheid.cpp
  desktopVersnipperaar.cpp
  productInfo.cpp
  tekstDecodering.cpp)
set(SORVEK_GUI_IN_PLATFORM
  dialoogEinde.cpp
  schermVerlies.cpp
  vensterOpScherm.cpp)
set(SORVEK_SQLITE_IN_PLATFORM
  modusHerstel.cpp
  sqliteJournaal.cpp
  sqliteSloten.cpp
  sqliteToestand.cpp)
set(SORVEK_DATABASE_IN_PLATFORM ${SORVEK_GUI_IN_PLATFORM} ${SORVEK_SQLITE_IN_PLATFORM})

file(GLOB_RECURSE SORVEK_BRONNEN CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/desktop/*.cpp
  ${CMAKE_SOURCE_DIR}/passwordgenerator/*.cpp
  ${CMAKE_SOURCE_DIR}/toepassing/*.cpp)
foreach(laag basis database winkel vensters)
  set(SORVEK_BRONNEN_${laag} "")
endforeach()
foreach(bron ${SORVEK_BRONNEN})
  if(bron STREQUAL "toepassing/main.cpp")
    continue()
  elseif(bron MATCHES "^toepassing/vensters/")
    set(laag vensters)
  elseif(bron MATCHES "^toepassing/")
    set(laag winkel)
  elseif(bron MATCHES "^desktop/platform/([^/]+)$" AND CMAKE_MATCH_1 IN_LIST SORVEK_DATABASE_IN_PLATFORM)
    set(laag database)
  elseif(bron MATCHES "^(desktop/support|desktop/platform|passwordgenerator)/")
    set(laag basis)
  elseif(bron MATCHES "^desktop/([^/]+)$" AND CMAKE_MATCH_1 IN_LIST SORVEK_BASIS_IN_DESKTOP)
    set(laag basis)
  else()
    set(laag database)
  endif()
  list(APPEND SORVEK_BRONNEN_${laag} ${CMAKE_SOURCE_DIR}/${bron})
endforeach()

# ---- The layers and their arrows ------------------------------------------
add_library(sorvek_basis STATIC ${SORVEK_BRONNEN_basis})
target_include_directories(sorvek_basis PUBLIC ${CMAKE_SOURCE_DIR})
sorvek_zonder_gui(sorvek_basis)
target_link_libraries(sorvek_basis PUBLIC
  sorvek_wx_basis PkgConfig::BOTAN PkgConfig::LIBSECRET PkgConfig::UUID ZLIB::ZLIB)

add_library(sorvek_database STATIC ${SORVEK_BRONNEN_database})
target_link_libraries(sorvek_database PUBLIC
  sorvek_basis sorvek_wx_gui PkgConfig::GOBJECT PkgConfig::WXSQLITE3 PkgConfig::SQLITE3)

add_library(sorvek_winkel STATIC ${SORVEK_BRONNEN_winkel})
target_link_libraries(sorvek_winkel PUBLIC sorvek_database)

add_library(sorvek_vensters STATIC ${SORVEK_BRONNEN_vensters})
target_link_libraries(sorvek_vensters PUBLIC sorvek_winkel)

if(SORVEK_FUZZ)
  # The fuzzing configuration builds only the fuzz targets and the layers
  # they link.
  set_target_properties(sorvek_basis sorvek_database sorvek_winkel sorvek_vensters
    PROPERTIES EXCLUDE_FROM_ALL ON)
else()
  # Every layer below the windows linked whole with nothing above it: a call
  # upwards, anywhere in the layer, is an undefined symbol here.
  foreach(laag basis database winkel)
    add_executable(sorvek_laagcontrole_${laag} ${CMAKE_SOURCE_DIR}/cmake/laagcontrole.cpp)
    target_link_libraries(sorvek_laagcontrole_${laag} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,sorvek_${laag}>")
  endforeach()
endif()
