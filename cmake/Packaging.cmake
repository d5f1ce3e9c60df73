# What an installed copy holds, and the packages made from it.
# Linux: a Debian package (CPack) with both programs, launchers, desktop
# entries, icons and the Japanese guide. Windows: the two executables; scripts/package zips them
# with the Japanese guide and the licence.
if(WIN32)
  install(TARGETS zelk quillet RUNTIME DESTINATION .)
  return()
endif()

include(GNUInstallDirs)
# The programs themselves live in a folder of their own; the launchers in
# bin/ run each user's copy of that folder (settings beside the programs).
install(TARGETS zelk quillet RUNTIME DESTINATION ${CMAKE_INSTALL_LIBDIR}/zelk)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/linux/launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME zelk)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/linux/launcher DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME quillet)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/zelk.desktop ${PROJECT_SOURCE_DIR}/packaging/linux/quillet.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/zelk.svg ${PROJECT_SOURCE_DIR}/packaging/icons/quillet.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# The Japanese guide with its pictures, laid out as in the sources so its
# picture links hold.
install(FILES ${PROJECT_SOURCE_DIR}/docs/ja/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR}/ja)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ja/images DESTINATION ${CMAKE_INSTALL_DOCDIR}/ja FILES_MATCHING PATTERN "*.png")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "zelk developers <zelk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "DX cluster viewer (zelk) and spot sender (quillet) for Japanese amateur-radio operators")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# Shared libraries by dpkg-shlibdeps; what is loaded at run time by name
# (the page engine's helper process, sound plug-ins, a Japanese font, the
# session bus) is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, dbus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
