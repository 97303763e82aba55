# The editor as a web page (configured through emcmake by scripts/web.sh).
# Makes site/: the page, its script, the wasm module and the bundled data.
# TESS_WEB_DATA_DIR names the folder of VORADE.DAT and the sample sets that a
# native build drew (the drawing tool runs on the host, not in the browser).
set(TESS_WEB_DATA_DIR "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH "VORADE.DAT and the sample sets for the page")
set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
set(site ${CMAKE_BINARY_DIR}/site)

# The editor leaves a run by throwing; Asyncify lets its blocking loops hand
# the browser its turn.
add_compile_options(-fexceptions)
tess_library(tess_web src/platform/web tess_platform)
# The data file is found in the bundle when the working folder has none.
target_compile_definitions(tess_app PRIVATE TESS_INSTALLED_DATA_DIR="/bundle")

set(bundled VORADE.DAT TILES.SPR TILES.TER OBJECTS.SPR DEMO.ZMP DEMO.TYP)
set(preload)
set(bundled_files)
foreach(name IN LISTS bundled)
  list(APPEND preload "SHELL:--preload-file ${TESS_WEB_DATA_DIR}/${name}@/bundle/${name}")
  list(APPEND bundled_files ${TESS_WEB_DATA_DIR}/${name})
endforeach()

set(TESS_WEB_ASYNCIFY_STACK 65536 CACHE STRING "Bytes Asyncify keeps for the stack of a sleeping editor")
add_executable(tessellor-web src/bin/tessellor_web.cpp)
target_link_libraries(tessellor-web PRIVATE tess_editor tess_web)
set_target_properties(tessellor-web PROPERTIES OUTPUT_NAME tessellor SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${site})
target_link_options(tessellor-web PRIVATE
  -fexceptions -sASYNCIFY -sASYNCIFY_STACK_SIZE=${TESS_WEB_ASYNCIFY_STACK}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -lidbfs.js -sFORCE_FILESYSTEM=1
  "SHELL:--pre-js ${web_dir}/site/tessellor_page.js"
  "SHELL:--js-library ${web_dir}/site/storage_sync.js"
  -sEXPORTED_RUNTIME_METHODS=[]
  ${preload})
set_property(TARGET tessellor-web APPEND PROPERTY LINK_DEPENDS
  ${web_dir}/site/tessellor_page.js ${web_dir}/site/storage_sync.js ${bundled_files})

# The page and its icon beside the script.
add_custom_command(OUTPUT ${site}/index.html ${site}/tessellor.png
  COMMAND ${CMAKE_COMMAND} -E make_directory ${site}
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/site/index.html ${site}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${TESS_WEB_DATA_DIR}/tessellor.png ${site}/tessellor.png
  DEPENDS ${web_dir}/site/index.html ${TESS_WEB_DATA_DIR}/tessellor.png)
add_custom_target(tess_site ALL DEPENDS ${site}/index.html ${site}/tessellor.png tessellor-web)
