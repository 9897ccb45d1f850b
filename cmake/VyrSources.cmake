# vyr_collect_sources(<out-core> <out-render> <out-ui> <out-app>) sorts every
# source and header under src/ into its target by folder.
function(vyr_collect_sources core_var render_var ui_var app_var)
  file(GLOB_RECURSE all_files CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/src/*.cpp" "${PROJECT_SOURCE_DIR}/src/*.h")
  set(core "")
  set(render "")
  set(ui "")
  set(app "")
  foreach(file IN LISTS all_files)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/src" "${file}")
    if(rel MATCHES "^app/")
      list(APPEND app "${file}")
    elseif(rel MATCHES "(^|/)ui/")
      list(APPEND ui "${file}")
    elseif(rel MATCHES "(^|/)render/")
      list(APPEND render "${file}")
    else()
      list(APPEND core "${file}")
    endif()
  endforeach()
  set(${core_var} "${core}" PARENT_SCOPE)
  set(${render_var} "${render}" PARENT_SCOPE)
  set(${ui_var} "${ui}" PARENT_SCOPE)
  set(${app_var} "${app}" PARENT_SCOPE)
endfunction()

# vyr_batch_sources(<target>...) compiles the targets' sources in batches when
# VYR_UNITY_BUILD is on.
function(vyr_batch_sources)
  set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ${VYR_UNITY_BUILD} UNITY_BUILD_BATCH_SIZE ${VYR_UNITY_BATCH})
endfunction()
