# What the Windows build adds to the two programs: names, no console window, one .exe without
# DLLs of the compiler, the icon and version in the .exe, and Qt's German texts inside it.
# Included from the top CMakeLists.txt, before its subdirectories, when building for Windows.

# The compiler's own libraries (libstdc++, libgcc, winpthread) go into each .exe, tests too.
string(APPEND CMAKE_EXE_LINKER_FLAGS " -static")

find_program(FRIBO_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(FRIBO_PYTHON python3 REQUIRED)
find_file(FRIBO_QTBASE_DE qtbase_de.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(FRIBO_WINDOWS_DIR ${PROJECT_SOURCE_DIR}/packaging/windows)

# Icon, version and resources for Ziel, the program NAME.exe drawn from the picture Bild.
function(fribo_windows_programm Ziel Name Bild Beschreibung)
  set_target_properties(${Ziel} PROPERTIES WIN32_EXECUTABLE ON OUTPUT_NAME ${Name})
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
  set(FRIBO_RC_MANIFEST ${FRIBO_WINDOWS_DIR}/programm.manifest)
  set(FRIBO_RC_BESCHREIBUNG ${Beschreibung})
  set(Rc ${CMAKE_CURRENT_BINARY_DIR}/${Name}.rc)
  configure_file(${FRIBO_WINDOWS_DIR}/programm.rc.in ${Rc} @ONLY)
  set_source_files_properties(${Rc} PROPERTIES OBJECT_DEPENDS "${Ico};${FRIBO_RC_MANIFEST}")
  target_sources(${Ziel} PRIVATE ${Rc})
  # Qt's German texts: qt.conf inside the .exe points Qt's translations path at them.
  if(Name STREQUAL "Fribo-Auswertung")
    # Standard output in binary mode: --csv writes the same bytes as on Linux, no CR added.
    target_link_libraries(${Ziel} PRIVATE /usr/${FRIBO_MINGW_TRIPLET}/lib/binmode.o)
  endif()
  set_source_files_properties(${FRIBO_WINDOWS_DIR}/qt.conf PROPERTIES QT_RESOURCE_ALIAS qt/etc/qt.conf)
  qt_add_resources(${Ziel} "${Ziel}_qt_conf" PREFIX "/" FILES ${FRIBO_WINDOWS_DIR}/qt.conf)
  set_source_files_properties(${FRIBO_QTBASE_DE} PROPERTIES QT_RESOURCE_ALIAS qtbase_de.qm)
  qt_add_resources(${Ziel} "${Ziel}_qtbase_de" PREFIX "/i18n" FILES ${FRIBO_QTBASE_DE})
endfunction()

# Both programs' own CMakeLists.txt call this for their target:
#   fribo_windows_programm(fribo Fribo <svg> "Fribo Rechentrainer")
