# The Debian package: "cpack -G DEB" in a build folder makes tavlo_<version>_amd64.deb with both
# programs, the schema and built-in templates and texts (also as files, for administrators), the
# menu entries, the icon and the tool's manual page. Installed, the program keeps its files in
# the user's data folder ($XDG_DATA_HOME/tavlo).
include(GNUInstallDirs)

install(TARGETS tavlo tavlo-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES db/schema.sql resources/texts_ru.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlo)
install(DIRECTORY resources/templates DESTINATION ${CMAKE_INSTALL_DATADIR}/tavlo)
install(FILES packaging/tavlo.desktop packaging/tavlo-demo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/tavlo.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages are installed compressed, as Debian's policy asks.
find_program(TAVLO_GZIP gzip)
if(TAVLO_GZIP)
  set(TAVLO_MAN ${CMAKE_BINARY_DIR}/tavlo-tool.1.gz)
  add_custom_command(OUTPUT ${TAVLO_MAN}
                     COMMAND ${TAVLO_GZIP} -n -9 -c ${CMAKE_SOURCE_DIR}/packaging/tavlo-tool.1 > ${TAVLO_MAN}
                     DEPENDS ${CMAKE_SOURCE_DIR}/packaging/tavlo-tool.1 VERBATIM)
  add_custom_target(tavlo_man ALL DEPENDS ${TAVLO_MAN})
  install(FILES ${TAVLO_MAN} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# scripts/package builds as one unity build per area (a few minutes on two cores instead of a
# quarter of an hour): the names in the anonymous namespaces of one area's files must differ.
# The widgets and the tool repeat small helpers' names from file to file and build file by file.
set_target_properties(tavlo_ui tavlo-tool PROPERTIES UNITY_BUILD OFF)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tavlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tavlo developers <tavlo@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point of sale and back office for restaurants, cafes and bars")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Waiters take orders on a hall map, kitchens get tickets and a kitchen display,\n\
cashiers take payment and close the cash day, and the back office keeps the\n\
menu, staff, discount cards, deliveries, reservations and reports. Each\n\
workstation works alone on its own files or shares one Firebird database.\n\
Includes tavlo-tool, the command-line companion for support staff.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
# The shared libraries come from dpkg-shlibdeps; the rest the programs call or load by name: the
# window system plugin, the print system's commands, the certificate store for mail over TLS,
# and a font.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, cups-client, ca-certificates, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server, firebird3.0-utils, cups, printer-driver-cups-pdf")
set(CPACK_STRIP_FILES ON)
include(CPack)
