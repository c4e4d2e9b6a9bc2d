# The game's pictures: our own drawings in content/art/, rasterised with rsvg-convert into
# ${TARN_ART_DIR} (the build's art/). Every texture asset under content/data/art/ names its PNG; a
# sprite atlas composes its sprites' drawings into its texture (ComposeAtlas.cmake), a texture
# with its own drawing is rasterised alone. The commands run again only when a drawing or an
# asset changes; editing an asset also configures again, so new files are picked up.
find_program(TARN_RSVG_CONVERT rsvg-convert REQUIRED)
set(TARN_ART_DIR ${CMAKE_BINARY_DIR}/art)
set(art_content ${PROJECT_SOURCE_DIR}/content)
file(GLOB art_assets CONFIGURE_DEPENDS ${art_content}/data/art/*.asset.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${art_assets})

set(art_outputs)
foreach(asset IN LISTS art_assets)
  file(READ ${asset} json)
  string(JSON type GET ${json} type)
  string(JSON guid GET ${json} guid)
  string(TOLOWER ${guid} guid)
  if(type STREQUAL "Texture")
    set(art_texture_${guid} ${asset})
  endif()
endforeach()

foreach(asset IN LISTS art_assets)
  file(READ ${asset} json)
  string(JSON type GET ${json} type)
  if(type STREQUAL "SpriteAtlas")
    string(JSON texture_guid GET ${json} _texture)
    string(TOLOWER ${texture_guid} texture_guid)
    set(texture ${art_texture_${texture_guid}})
    if(NOT texture)
      message(FATAL_ERROR "${asset}: _texture: no texture asset in content/data/art has GUID ${texture_guid}")
    endif()
    file(READ ${texture} texture_json)
    string(JSON file GET ${texture_json} _file)
    string(JSON count LENGTH ${json} _sprites)
    set(drawings)
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        string(JSON svg GET ${json} _sprites ${i} _svg)
        list(APPEND drawings ${art_content}/art/${svg})
      endforeach()
    endif()
    list(REMOVE_DUPLICATES drawings)
    add_custom_command(OUTPUT ${TARN_ART_DIR}/${file}
      COMMAND ${CMAKE_COMMAND} -DATLAS=${asset} -DTEXTURE=${texture} -DART=${art_content}/art
              -DOUT=${TARN_ART_DIR}/${file} -DRSVG=${TARN_RSVG_CONVERT} -P ${CMAKE_CURRENT_LIST_DIR}/ComposeAtlas.cmake
      DEPENDS ${asset} ${texture} ${drawings} ${CMAKE_CURRENT_LIST_DIR}/ComposeAtlas.cmake
      COMMENT "Rasterising the sprite atlas ${file}")
    list(APPEND art_outputs ${TARN_ART_DIR}/${file})
  elseif(type STREQUAL "Texture")
    string(JSON svg ERROR_VARIABLE no_svg GET ${json} _svg)
    if(NOT no_svg AND svg)
      string(JSON file GET ${json} _file)
      string(JSON width GET ${json} _width)
      string(JSON height GET ${json} _height)
      add_custom_command(OUTPUT ${TARN_ART_DIR}/${file}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${TARN_ART_DIR}
        COMMAND ${TARN_RSVG_CONVERT} -w ${width} -h ${height} -o ${TARN_ART_DIR}/${file} ${art_content}/art/${svg}
        DEPENDS ${asset} ${art_content}/art/${svg}
        COMMENT "Rasterising the texture ${file}")
      list(APPEND art_outputs ${TARN_ART_DIR}/${file})
    endif()
  endif()
endforeach()
add_custom_target(tarn_art ALL DEPENDS ${art_outputs})
