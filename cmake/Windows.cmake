# The Windows programs: static C and C++ runtimes, GUI subsystem, the system's own libraries only.
add_link_options(-static -static-libgcc -static-libstdc++ -mwindows)
# Windows 7 and later; the A (ANSI) forms of the calls, as the programs' texts are ANSI.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 WIN32_LEAN_AND_MEAN NOMINMAX)
enable_language(RC)

# The asset generators run on the build machine: a host build of tools/ (configured here on first
# use) makes the models, the tick, the bitmaps and the icon pictures, and they are copied into
# assets/ as a native build lays them out, so the resource scripts read the same paths.
set(QUILLOMB_HOST_BUILD "${PROJECT_BINARY_DIR}/host" CACHE PATH "native build tree that runs the asset generators")
set(QUILLOMB_ASSET_DIR "${PROJECT_BINARY_DIR}/assets")
set(QUILLOMB_HOST_TARGETS watch_models tick_sound texture_bitmaps watch_icon ico_pack)
add_custom_target(host_assets
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DHOST=${QUILLOMB_HOST_BUILD}
          "-DTARGETS=${QUILLOMB_HOST_TARGETS}" -DASSETS=${QUILLOMB_ASSET_DIR}
          -P ${PROJECT_SOURCE_DIR}/cmake/HostAssets.cmake
  COMMENT "Building the asset generators natively and running them"
  VERBATIM)
# The makers that resource scripts name.
foreach(maker watch_models tick_sound texture_bitmaps)
  add_custom_target(${maker})
  add_dependencies(${maker} host_assets)
endforeach()

set(QUILLOMB_TEXTURE_BITMAPS gold-Modified.bmp dark_me-Modified.bmp me1.bmp me2.bmp)
list(TRANSFORM QUILLOMB_TEXTURE_BITMAPS PREPEND ${QUILLOMB_ASSET_DIR}/)
set(QUILLOMB_ICON ${QUILLOMB_ASSET_DIR}/quillomb.ico)
