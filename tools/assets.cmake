# Placeholder art and sound: the asset_maker tool draws every image and synthesises every sound
# into ${CMAKE_BINARY_DIR}/assets, the folder the game reads. Nothing it makes is committed.

pkg_check_modules(ASSET_MAKER_LIBS REQUIRED IMPORTED_TARGET cairo fontconfig vorbisenc vorbis ogg)

file(GLOB ASSET_MAKER_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/asset_maker/*.cpp)
add_executable(asset_maker ${ASSET_MAKER_SOURCES})
target_include_directories(asset_maker PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(asset_maker PRIVATE PkgConfig::ASSET_MAKER_LIBS)

# The stamp lives inside the folder, so deleting the folder makes the assets again.
set(ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
set(ASSETS_STAMP ${ASSETS_DIR}/.made-by-asset-maker)
add_custom_command(
  OUTPUT ${ASSETS_STAMP}
  COMMAND asset_maker ${ASSETS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${ASSETS_STAMP}
  DEPENDS asset_maker
  COMMENT "Drawing images and synthesising sounds into ${ASSETS_DIR}"
  VERBATIM)
add_custom_target(assets DEPENDS ${ASSETS_STAMP})
