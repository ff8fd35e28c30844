# The Debian package (`./dev package`, or cpack -G DEB in a build tree): the game in /usr/games,
# the art and sounds drawn at build time in /usr/share/games/quillhaven (the game finds them from
# where it lies, so an unpacked tree runs as well), a menu entry and its icon.
if(NOT TARGET quillhaven OR NOT QH_ASSET_DIR)
  return()
endif()

# The icon, drawn at every size a desktop asks for.
set(QH_ICON_SIZES 32 48 64 128 256)
set(QH_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(QH_ICON_FILES)
foreach(size ${QH_ICON_SIZES})
  list(APPEND QH_ICON_FILES ${QH_ICON_DIR}/${size}x${size}/quillhaven.png)
endforeach()
if(NOT TARGET PkgConfig::CAIRO)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
endif()
add_executable(icon_generator tools/icon_generator.cpp)
target_link_libraries(icon_generator PRIVATE PkgConfig::CAIRO)
add_custom_command(OUTPUT ${QH_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:icon_generator> ${QH_ICON_DIR} ${QH_ICON_SIZES}
  DEPENDS icon_generator
  COMMENT "Drawing the icon")
add_custom_target(quillhaven_icon ALL DEPENDS ${QH_ICON_FILES})

install(TARGETS quillhaven RUNTIME DESTINATION games)
install(DIRECTORY ${QH_ASSET_DIR}/ DESTINATION share/games/quillhaven)
install(FILES apps/quillhaven/quillhaven.desktop DESTINATION share/applications)
foreach(size ${QH_ICON_SIZES})
  install(FILES ${QH_ICON_DIR}/${size}x${size}/quillhaven.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillhaven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "story-puzzle game in an illustrated book")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "An illustrated book lies on the table; each level is a page with a strip of comic frames.\n\
Drag scenes (a marriage, a graveyard, a poisoning) and characters into the frames, and\n\
the story plays itself out: lovers marry, rivals grow jealous, ghosts return. Reach the\n\
goals of each page by telling the right tale. In Chinese or English.")
set(CPACK_PACKAGE_CONTACT "The Quillhaven developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The SDL libraries the game opens, the font it writes every text in, and the C and C++ runtimes
# of Debian 12 it is built against. Listed by hand rather than by dpkg-shlibdeps: CPack's scan for
# binaries starts a program for every installed file, minutes for the thousands of pictures.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libsdl2-image-2.0-0, libsdl2-ttf-2.0-0, libsdl2-mixer-2.0-0, fonts-wqy-microhei, libc6 (>= 2.34), libstdc++6 (>= 12), libgcc-s1 (>= 3.0)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_STRIP_FILES ON)
include(CPack)

# Packs this very build and runs the game from the unpacked package.
if(QH_TESTS)
  add_test(NAME Package.TheUnpackedGameRunsWithItsInstalledAssets
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/package/unpacked_package_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Package.TheUnpackedGameRunsWithItsInstalledAssets PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
endif()
