# `make install PREFIX=...` (cmake --install build --prefix ...): the program, its baked assets,
# a desktop entry and the icon, laid out as a desktop expects. The installed bin/tiko finds its
# assets in ../share/vumo-tiko/assets, from whatever folder it is started.
include(GNUInstallDirs)

if(TARGET tiko)
  install(TARGETS tiko RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# A sanitizer build's programs need their keep-libraries shim beside them once installed.
if(TARGET tiko AND TARGET tiko_keep_libraries)
  install(TARGETS tiko_keep_libraries LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  set_target_properties(tiko PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
endif()
# The sounds' Ogg Vorbis copies are the web build's; the desktop plays the WAVs.
install(DIRECTORY ${PROJECT_BINARY_DIR}/assets/Resources
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vumo-tiko/assets
        PATTERN "*.ogg" EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/assets/Resources/Icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME vumo-tiko.png)
install(FILES ${PROJECT_SOURCE_DIR}/assets/art/icon/Icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME vumo-tiko.svg)
# The entry names the program by its installed path, which is only known when installing
# (cmake --install --prefix may differ from the configured prefix).
install(CODE [[
  set(app "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications")
  file(MAKE_DIRECTORY "${app}")
  file(WRITE "${app}/vumo-tiko.desktop" "[Desktop Entry]
Type=Application
Name=Vumo Tiko
GenericName=Character maker for children
Comment=Paint a little character, stick a face on it, spin it and take its photo
Exec=${CMAKE_INSTALL_PREFIX}/bin/tiko
Icon=vumo-tiko
Terminal=false
Categories=Game;KidsGame;Education;
Keywords=paint;character;children;
")
  message(STATUS "Installing: ${app}/vumo-tiko.desktop")
]])
