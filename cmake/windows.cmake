# What the Windows build adds: one .exe without DLLs of the compiler and with a manifest for
# every program; for the two programs also names, no console window, icon and version, and Qt's
# German texts inside.
# Included from the top CMakeLists.txt, before its subdirectories, when building for Windows.

# The compiler's own libraries (libstdc++, libgcc, winpthread) go into each .exe, tests too.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")

# Each .exe, tests too, carries the manifest: UTF-8 as its ANSI code page, so that the 8-bit
# command line and the 8-bit file names Qt hands to the core are UTF-8, as the core's paths are.
set(FRIBO_MANIFEST ${PROJECT_SOURCE_DIR}/packaging/windows/programm.manifest)
set(FRIBO_MANIFEST_OBJ ${CMAKE_BINARY_DIR}/programm-manifest.o)
file(WRITE ${CMAKE_BINARY_DIR}/programm-manifest.rc "1 24 \"${FRIBO_MANIFEST}\"\n")
execute_process(
  COMMAND ${FRIBO_MINGW_TRIPLET}-windres ${CMAKE_BINARY_DIR}/programm-manifest.rc -O coff
          -o ${FRIBO_MANIFEST_OBJ}
  COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FRIBO_MANIFEST})
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${FRIBO_MANIFEST_OBJ}")

find_program(FRIBO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FRIBO_PYTHON python3 REQUIRED)
find_file(FRIBO_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(FRIBO_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

# Icon, version and resources for Ziel, the program NAME.exe drawn from the picture Bild.
function(fribo_windows_programm Ziel Name Bild Beschreibung)
  set_target_properties(${Ziel} PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME ${Name})
  # Without the symbol table: about half the size (21 instead of 40 MB).
  target_link_options(${Ziel} PRIVATE -s)
  set(Ico ${CMAKE_CURRENT_BINARY_DIR}/${Name}.ico)
  set(Pngs)
  foreach(Groesse 16 24 32 48 64 256)
    set(Png ${CMAKE_CURRENT_BINARY_DIR}/${Name}-${Groesse}.png)
    add_custom_command(OUTPUT ${Png}
      COMMAND ${FRIBO_RSVG_CONVERT} -w ${Groesse} -h ${Groesse} -o ${Png} ${Bild}
      DEPENDS ${Bild} VERBATIM)
    list(APPEND Pngs ${Png})
  endforeach()
  add_custom_command(OUTPUT ${Ico}
    COMMAND ${FRIBO_PYTHON} ${FRIBO_WINDOWS_DIR}/ico.py ${Ico} ${Pngs}
    DEPENDS ${Pngs} ${FRIBO_WINDOWS_DIR}/ico.py VERBATIM)
  set(FRIBO_RC_NAME ${Name})
  set(FRIBO_RC_ICON ${Ico})
  set(FRIBO_RC_BESCHREIBUNG ${Beschreibung})
  set(Rc ${CMAKE_CURRENT_BINARY_DIR}/${Name}.rc)
  configure_file(${FRIBO_WINDOWS_DIR}/programm.rc.in ${Rc} @ONLY)
  set_source_files_properties(${Rc} PROPERTIES OBJECT_DEPENDS ${Ico})
  # The icon as a source too, so that its rule belongs to the target and runs before the .rc.
  target_sources(${Ziel} PRIVATE ${Rc} ${Ico})
  # Qt's German texts: qt.conf inside the .exe points Qt's translations path at them.
  set_source_files_properties(${FRIBO_WINDOWS_DIR}/qt.conf PROPERTIES QT_RESOURCE_ALIAS qt/etc/qt.conf)
  qt_add_resources(${Ziel} "${Ziel}_qt_conf" PREFIX "/" FILES ${FRIBO_WINDOWS_DIR}/qt.conf)
  set_source_files_properties(${FRIBO_QTBASE_DE} PROPERTIES QT_RESOURCE_ALIAS qtbase_de.qm)
  qt_add_resources(${Ziel} "${Ziel}_qtbase_de" PREFIX "/i18n" FILES ${FRIBO_QTBASE_DE})
endfunction()

# Both programs' own CMakeLists.txt call this for their target:
#   fribo_windows_programm(fribo Fribo <svg> "Fribo Rechentrainer")
