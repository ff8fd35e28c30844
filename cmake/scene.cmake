# Scene code (level page, pictures, book, animations, sounds) and the platform layer over SDL2.
find_package(SDL2 2.0.18 REQUIRED CONFIG)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(nlohmann_json 3 REQUIRED)

file(GLOB_RECURSE QH_SCENE_SOURCES CONFIGURE_DEPENDS
  platform/*.cpp levelpage/*.cpp presentation/*.cpp shell/*.cpp animation/*.cpp sound/*.cpp)
if(QH_SCENE_SOURCES)
  add_library(quillhaven_scene STATIC ${QH_SCENE_SOURCES})
  target_link_libraries(quillhaven_scene PUBLIC quillhaven_core nlohmann_json::nlohmann_json
    SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf SDL2_mixer::SDL2_mixer SDL2::SDL2)

  file(GLOB QH_GAME_SOURCES CONFIGURE_DEPENDS apps/quillhaven/*.cpp)
  if(QH_GAME_SOURCES)
    add_executable(quillhaven ${QH_GAME_SOURCES})
    target_link_libraries(quillhaven PRIVATE quillhaven_scene)
    # The store page the ending page's button opens; empty leaves the button out.
    set(QH_STORE_LINK "" CACHE STRING "store page opened from the ending page (empty: no button)")
    target_compile_definitions(quillhaven PRIVATE QH_STORE_LINK="${QH_STORE_LINK}")
    set_target_properties(quillhaven PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/apps)
    # Scripted sessions of the game itself, timed frame by frame.
    if(QH_BENCH)
      # A drop on the level page, the page alone (no book, no window).
      add_executable(level_page_bench bench/scene/level_page_bench.cpp)
      target_link_libraries(level_page_bench PRIVATE quillhaven_scene quillhaven_test_support benchmark::benchmark
        benchmark::benchmark_main)
      target_compile_definitions(level_page_bench PRIVATE QH_BINARY_DIR="${CMAKE_BINARY_DIR}")
      set_target_properties(level_page_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
      add_dependencies(level_page_bench quillhaven_scenes)
      add_executable(frame_sessions bench/frame_sessions.cpp)
      target_compile_definitions(frame_sessions PRIVATE QH_GAME_PROGRAM="$<TARGET_FILE:quillhaven>")
      add_dependencies(frame_sessions quillhaven)
    endif()
  endif()

  # The strip of a solved level as a picture, for level designers.
  file(GLOB QH_RENDER_SOURCES CONFIGURE_DEPENDS apps/render/*.cpp)
  if(QH_RENDER_SOURCES)
    add_executable(quillhaven-render ${QH_RENDER_SOURCES})
    target_link_libraries(quillhaven-render PRIVATE quillhaven_scene)
    set_target_properties(quillhaven-render PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/apps)
  endif()

  if(QH_TESTS)
    file(GLOB_RECURSE QH_SCENE_TESTS CONFIGURE_DEPENDS
      tests/platform/*_test.cpp tests/levelpage/*_test.cpp tests/presentation/*_test.cpp
      tests/shell/*_test.cpp tests/animation/*_test.cpp tests/sound/*_test.cpp)
    if(QH_SCENE_TESTS)
      add_executable(scene_tests ${QH_SCENE_TESTS})
      target_link_libraries(scene_tests PRIVATE quillhaven_scene quillhaven_test_support
        GTest::gtest GTest::gtest_main)
      target_compile_definitions(scene_tests PRIVATE QH_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
        QH_BINARY_DIR="${CMAKE_BINARY_DIR}")
      gtest_discover_tests(scene_tests DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;SDL_FRAMEBUFFER_ACCELERATION=0")
      # The game in a real X window, driven by real X input events.
      add_test(NAME XWindow.ALevelOpenedSolvedAndLeftWithRealXInput
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/shell/x_window_run_test.sh ${CMAKE_BINARY_DIR})
      set_tests_properties(XWindow.ALevelOpenedSolvedAndLeftWithRealXInput PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
    endif()
  endif()
endif()

# The art: drawn with cairo into the build tree, where the game finds it next to apps/.
if(QH_SCENE_SOURCES)
  find_package(PkgConfig REQUIRED)
  find_package(Threads REQUIRED)
  pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
  pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
  file(GLOB QH_ART_SOURCES CONFIGURE_DEPENDS tools/art/*.cpp)
  # Thousands of pictures are drawn at every build, so the generator's own sources and the few
  # pure ones it shares with the game are compiled optimised and without the sanitizers even in
  # the sanitizer build (there the drawing would take a minute instead of seconds); it reads the
  # campaign from the core.
  add_executable(asset_generator tools/asset_generator.cpp ${QH_ART_SOURCES}
    presentation/picture_tables.cpp presentation/picture_catalogue.cpp presentation/animation_format.cpp)
  target_link_libraries(asset_generator PRIVATE quillhaven_core PkgConfig::CAIRO PkgConfig::PNG Threads::Threads)
  target_compile_options(asset_generator PRIVATE -O2 -fno-sanitize=all)
  set(QH_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
  add_custom_command(OUTPUT ${QH_ASSET_DIR}/manifest.txt
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${QH_ASSET_DIR}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:asset_generator> ${QH_ASSET_DIR}
    DEPENDS asset_generator
    COMMENT "Drawing the art")
  add_custom_target(quillhaven_assets ALL DEPENDS ${QH_ASSET_DIR}/manifest.txt)
  if(TARGET scene_tests)
    add_dependencies(scene_tests quillhaven_assets)
    # The end-to-end tests start the game program itself, and the render command.
    if(TARGET quillhaven)
      add_dependencies(scene_tests quillhaven)
    endif()
    if(TARGET quillhaven-render)
      add_dependencies(scene_tests quillhaven-render)
    endif()
  endif()
  if(TARGET quillhaven)
    add_dependencies(quillhaven quillhaven_assets)
  endif()
endif()

# The sounds: every clip the catalogue names, synthesised into the same asset tree after the
# art (which clears the tree when it is made again).
if(QH_SCENE_SOURCES)
  add_executable(sound_generator tools/sound_generator.cpp)
  target_link_libraries(sound_generator PRIVATE quillhaven_scene)
  add_custom_command(OUTPUT ${QH_ASSET_DIR}/sounds/manifest.txt
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:sound_generator> ${CMAKE_CURRENT_SOURCE_DIR}/sound/catalogue.txt ${QH_ASSET_DIR}
    DEPENDS sound_generator ${CMAKE_CURRENT_SOURCE_DIR}/sound/catalogue.txt ${QH_ASSET_DIR}/manifest.txt
    COMMENT "Generating the sounds")
  add_custom_target(quillhaven_sounds ALL DEPENDS ${QH_ASSET_DIR}/sounds/manifest.txt)
  add_dependencies(quillhaven_sounds quillhaven_assets)
  if(TARGET scene_tests)
    add_dependencies(scene_tests quillhaven_sounds)
  endif()
  if(TARGET quillhaven)
    add_dependencies(quillhaven quillhaven_sounds)
  endif()
endif()

# The scene templates: the hand-written ones of scenes/ and one per setting picture and layout,
# written into the same asset tree after the art (which clears the tree when it is made again).
if(QH_SCENE_SOURCES)
  add_executable(scene_generator tools/scene_generator.cpp)
  target_link_libraries(scene_generator PRIVATE quillhaven_scene)
  file(GLOB QH_SCENE_TEMPLATES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenes/*.txt)
  add_custom_command(OUTPUT ${QH_ASSET_DIR}/scenes/manifest.txt
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:scene_generator> ${CMAKE_CURRENT_SOURCE_DIR}/scenes ${QH_ASSET_DIR}
    DEPENDS scene_generator ${QH_SCENE_TEMPLATES} ${QH_ASSET_DIR}/manifest.txt
    COMMENT "Writing the scene templates")
  add_custom_target(quillhaven_scenes ALL DEPENDS ${QH_ASSET_DIR}/scenes/manifest.txt)
  add_dependencies(quillhaven_scenes quillhaven_assets)
  if(TARGET scene_tests)
    add_dependencies(scene_tests quillhaven_scenes)
  endif()
  if(TARGET quillhaven)
    add_dependencies(quillhaven quillhaven_scenes)
  endif()
endif()
