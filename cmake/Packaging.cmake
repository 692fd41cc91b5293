# The desktop entry and icons, and a Debian package of the program made by CPack.
set(TOLVANE_DESKTOP_ID io.github.tolvane.kansu)
set(data_dir ${PROJECT_SOURCE_DIR}/data)

install(FILES ${data_dir}/${TOLVANE_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
set(icon_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${data_dir}/icons/${TOLVANE_DESKTOP_ID}.svg DESTINATION ${icon_dir}/scalable/apps)
foreach(size 48 256)
  install(FILES ${data_dir}/icons/${TOLVANE_DESKTOP_ID}-${size}.png
    DESTINATION ${icon_dir}/${size}x${size}/apps RENAME ${TOLVANE_DESKTOP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolvane-kansu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvane lesson developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lesson on functions: a figure slides through a gate")
set(CPACK_PACKAGE_DESCRIPTION
  "A one-window teaching aid for a school lesson on functions. Pupils build a figure in a \
15 cm x 5 cm frame on a blackboard and slide it through a gate; a table and a graph show the \
area that has passed against the distance moved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The text falls back to a substitute without these fonts, and the layout with it.
set(font_depends "fonts-monapo, fonts-ipafont-gothic, fonts-liberation2")
# Without dpkg-dev the Qt libraries are named by hand instead of by their versions in use.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${font_depends})
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, ${font_depends}")
endif()

include(CPack)
