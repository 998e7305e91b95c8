# What an installation holds besides the program and its window module, and
# the Debian package made from it: `cpack -G DEB` in the release build
# (scripts/package).

set(KORVEL_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/korvel)

# Manual pages and changelogs are installed compressed, without a time stamp
# in the gzip header, so that equal input gives an equal package.
set(korvel_compressed "")
foreach(source korvel.1 changelog)
    set(compressed ${PROJECT_BINARY_DIR}/packaging/${source}.gz)
    add_custom_command(OUTPUT ${compressed}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
        COMMAND sh -c "gzip -9n < '${PROJECT_SOURCE_DIR}/packaging/${source}' > '${compressed}'"
        DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${source}
        VERBATIM)
    list(APPEND korvel_compressed ${compressed})
endforeach()
add_custom_target(korvel_packaging_files ALL DEPENDS ${korvel_compressed})

install(FILES ${PROJECT_BINARY_DIR}/packaging/korvel.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/io.github.korvel.korvel.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${KORVEL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Korvel developers")
set(CPACK_PACKAGE_CONTACT "Korvel maintainers <maintainers@users.noreply.c-seed-7adef57f.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop front end for the avrdude AVR programmer")
set(CPACK_PACKAGE_DESCRIPTION
    "Korvel lists the programmers and parts of avrdude.conf, and with a button
press writes, reads, verifies or erases the flash and EEPROM of an AVR
microcontroller, reads and writes its lock bits, fuse bytes and calibration
bytes as bit text, and detects the connected part from its signature. Each
job runs avrdude in a command window of its own.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # korvel_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries come from dpkg-shlibdeps, which reads the program and the
# window module. What is only loaded at run time is named here: avrdude, run
# by every job. The icon is drawn into PNG files at build time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "avrdude")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "avr-libc")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
