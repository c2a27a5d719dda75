# What `cmake --install` puts where (GNU layout, /usr/local unless told), and the Debian
# package CPack makes from it (scripts/package).
include(GNUInstallDirs)

if(TARGET qorvel-cal)
  install(TARGETS qorvel-cal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The helpers qorvel-cal hands its network commands to; it looks for them beside itself.
foreach(helper qorvel-cal-weather qorvel-cal-holidays qorvel-cal-sync)
  if(TARGET ${helper})
    install(TARGETS ${helper} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# The man page goes in compressed, as Debian's man-db expects.
set(QORVEL_MAN_GZ ${CMAKE_BINARY_DIR}/qorvel-cal.1.gz)
add_custom_command(OUTPUT ${QORVEL_MAN_GZ}
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/generated/qorvel-cal.1 > ${QORVEL_MAN_GZ}
  DEPENDS ${PROJECT_BINARY_DIR}/generated/qorvel-cal.1 VERBATIM)
add_custom_target(qorvel_man ALL DEPENDS ${QORVEL_MAN_GZ})
install(FILES ${QORVEL_MAN_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES cli/qorvel-cal.bash-completion DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
  RENAME qorvel-cal)

# Debian's copyright file (DEP-5), where every package keeps it.
install(FILES ${PROJECT_SOURCE_DIR}/resources/package/copyright
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qorvel-wnl)

if(NOT QORVEL_CORE_ONLY AND TARGET qorvel-wnl)
  install(TARGETS qorvel-wnl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # Where the program looks for its network module: ../lib/qorvel-wnl/ from its own folder.
  install(TARGETS qorvel-net LIBRARY DESTINATION lib/qorvel-wnl)
  set(QORVEL_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)
  install(FILES ${QORVEL_DESKTOP_DIR}/org.qorvel.wnl.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_BINARY_DIR}/generated/org.qorvel.wnl.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${QORVEL_DESKTOP_DIR}/icons/qorvel-wnl.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256 512)
    install(FILES ${QORVEL_DESKTOP_DIR}/icons/${size}x${size}/qorvel-wnl.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qorvel-wnl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qorvel)
# The project has no public address of its own yet; the maintainer field names the team and
# the role address under the project's own domain, which the project controls, rather than
# a person or a mailbox nobody reads.
set(CPACK_PACKAGE_CONTACT "Qorvel万年历 maintainers <maintainers@qorvel.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese lunar calendar with almanac, reminders and notes")
set(CPACK_PACKAGE_DESCRIPTION
  "A calendar panel for the screen edge with lunar days, solar terms, the four pillars and a\n\
traditional almanac, reminders, sticky notes and an hourly chime, plus the terminal tool\n\
qorvel-cal.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # qorvel-wnl_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The library packages come from what the binaries link (dpkg-shlibdeps); the fonts the
# windows are drawn for and Qt's Chinese texts are not libraries, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
