# The committed pictures, sounds, icon and contact sheet are exactly what the asset generator
# draws: it runs into a fresh folder and every byte is compared.
add_test(NAME assets_regenerate
  COMMAND ${CMAKE_COMMAND}
    -DGENERATOR=$<TARGET_FILE:skyframe-assetgen>
    -DSOURCE=${CMAKE_SOURCE_DIR}
    -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/assets_regenerated
    -P ${CMAKE_SOURCE_DIR}/tools/assetgen/compare.cmake)
