# The Debian package (scripts/package.sh): everything under /usr, the settings for every user in
# /etc/xdg, dependencies computed from the libraries the programs link.
set(package_docs ${CMAKE_BINARY_DIR}/package-docs)
add_custom_command(OUTPUT ${package_docs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${package_docs}
  COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${package_docs}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(package_docs ALL DEPENDS ${package_docs}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${package_docs}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillomb)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillomb)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Quillomb developers <quillomb@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mechanical wrist watch screensaver")
set(CPACK_PACKAGE_DESCRIPTION "Quillomb shows a three-dimensional mechanical wrist watch whose hands keep
the local time while the watch tilts, spins or rocks, its gears turn, its
polished parts reflect their surroundings and it ticks. It runs on its own
(Quillomb.scr) or inside XScreenSaver, mate-screensaver and xsecurelock
(quillomb), with a small settings dialog.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# GL needs a driver, and the tick SDL's audio, which the programs open only when the sound
# starts: neither is a library they link, so the library scan cannot find them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri, libsdl2-2.0-0")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-urw-base35 | fonts-liberation")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver | mate-screensaver | xsecurelock")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
