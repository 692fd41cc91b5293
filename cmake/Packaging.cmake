# The desktop entry, icons, metainfo, manual pages, copyright and changelog, and a Debian package
# of the program made by CPack.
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

# The version is the project's; the changelog's latest entry must name it too.
file(STRINGS ${data_dir}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^[a-z0-9-]+ \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog starts with \"${changelog_head}\", not version "
    "${PROJECT_VERSION} of CMakeLists.txt")
endif()
# The release date is the last commit's (SOURCE_DATE_EPOCH when it is given), else the
# changelog's latest entry's: never the day of the build, so every build of a commit agrees.
set(release_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(release_epoch STREQUAL "" AND EXISTS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
  # A new commit configures again, for its date.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/.git/logs/HEAD)
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(release_epoch STREQUAL "")
  file(STRINGS ${data_dir}/debian/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^ -- .*>  " "" trailer "${trailer}")
  execute_process(COMMAND date -u -d "${trailer}" +%s OUTPUT_VARIABLE release_epoch
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(COMMAND date -u -d @${release_epoch} +%Y-%m-%d
  OUTPUT_VARIABLE TOLVANE_RELEASE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(versioned_dir ${CMAKE_CURRENT_BINARY_DIR}/versioned)
configure_file(${data_dir}/${TOLVANE_DESKTOP_ID}.metainfo.xml.in
  ${versioned_dir}/${TOLVANE_DESKTOP_ID}.metainfo.xml @ONLY)
configure_file(${data_dir}/man/tolvane.1.in ${versioned_dir}/man/tolvane.1 @ONLY)
configure_file(${data_dir}/man/ja/tolvane.1.in ${versioned_dir}/man/ja/tolvane.1 @ONLY)
install(FILES ${versioned_dir}/${TOLVANE_DESKTOP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The lesson as one HTML file, from the browser build, for a teacher to copy to a USB stick.
set(TOLVANE_LESSON_PAGE "" CACHE FILEPATH "tolvane-kansu.html of the browser build, to package")
if(TOLVANE_LESSON_PAGE)
  install(FILES ${TOLVANE_LESSON_PAGE} DESTINATION ${CMAKE_INSTALL_DATADIR}/tolvane-kansu
    RENAME tolvane-kansu.html)
endif()

set(TOLVANE_PACKAGE tolvane-kansu)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${TOLVANE_PACKAGE})
install(FILES ${data_dir}/debian/copyright DESTINATION ${doc_dir})

# Debian wants the changelog and manual pages compressed with gzip -9n: no name or time stamp in
# the header, so the same source always gives the same bytes.
find_program(GZIP gzip REQUIRED)
set(gz_dir ${CMAKE_CURRENT_BINARY_DIR}/gz)
set(gz_files)
function(tolvane_gzip source output)
  get_filename_component(output_dir ${gz_dir}/${output} DIRECTORY)
  add_custom_command(OUTPUT ${gz_dir}/${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${GZIP} -9n -c ${source} > ${gz_dir}/${output}
    DEPENDS ${source} VERBATIM)
  set(gz_files ${gz_files} ${gz_dir}/${output} PARENT_SCOPE)
endfunction()
tolvane_gzip(${data_dir}/debian/changelog changelog.gz)
tolvane_gzip(${PROJECT_SOURCE_DIR}/README.md README.md.gz)
tolvane_gzip(${versioned_dir}/man/tolvane.1 man/tolvane.1.gz)
tolvane_gzip(${versioned_dir}/man/ja/tolvane.1 man/ja/tolvane.1.gz)
add_custom_target(compressed_docs ALL DEPENDS ${gz_files})
install(FILES ${gz_dir}/changelog.gz ${gz_dir}/README.md.gz DESTINATION ${doc_dir})
install(FILES ${gz_dir}/man/tolvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${gz_dir}/man/ja/tolvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)

# Debian's hardening flags for the program and the libraries it is made from, as dpkg-buildflags
# gives them; not under the sanitizers, which _FORTIFY_SOURCE would get in the way of.
function(tolvane_harden dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY)$")
      target_compile_options(${target} PRIVATE -fstack-protector-strong)
      # Fortification needs the optimiser, so a Debug build goes without.
      target_compile_definitions(${target} PRIVATE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
      if(type STREQUAL EXECUTABLE)
        target_link_options(${target} PRIVATE LINKER:-z,relro LINKER:-z,now)
      endif()
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tolvane_harden(${subdir})
  endforeach()
endfunction()
if(NOT TOLVANE_SANITIZE AND NOT TOLVANE_FUZZ)
  tolvane_harden(${PROJECT_SOURCE_DIR}/src)
endif()

# The strip CPack asks for leaves the compilers' notes, which Debian's own strip removes too.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:tolvane>\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TOLVANE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tolvane lesson developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lesson on functions: a figure slides through a gate")
# One line of the package's description per line here; an empty line starts a paragraph.
set(CPACK_PACKAGE_DESCRIPTION "\
A one-window teaching aid for a school lesson on functions, in Japanese.
Pupils build a figure from four pieces in a 15 cm x 5 cm frame on a green
blackboard and slide it through a gate, step by step or by itself; the
part that has passed is painted white.

The distance moved and the area that has passed are shown side by side as
a table and as a growing graph, so the class sees the area as a function of
the distance.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The text falls back to a substitute without these fonts, and the layout with it; Qt's own
# texts (a text box's menu) come in Japanese from its translations.
set(data_depends "fonts-monapo, fonts-ipafont-gothic, fonts-liberation2, qt6-translations-l10n")
# Without dpkg-dev the Qt libraries are named by hand instead of by their versions in use.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS ${data_depends})
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6, libqt6gui6, libqt6core6, ${data_depends}")
endif()

include(CPack)
