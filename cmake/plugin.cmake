# dorvane_plugin_part(target): an object library of the plug-in's own
# sources, compiled once for every build of the plug-in and for the tests
# that take it alone. It sees the host's interface only, and keeps its
# symbols to the plug-in.
function(dorvane_plugin_part target)
  target_link_libraries(${target} PUBLIC host_headers)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# dorvane_plugin(target root outdir): the plug-in, "dorvane.so.0", with its
# fixed paths under `root`. It exports plugin_exec and nothing else; the
# host resolves the rest when it loads it.
function(dorvane_plugin target root outdir)
  add_library(${target} MODULE)
  target_link_libraries(${target} PRIVATE dorvane_window dorvane_list_change dorvane_store dorvane_capture dorvane_output_window
                                          dorvane_paths)
  dorvane_root(${target} "${root}")
  set_target_properties(${target} PROPERTIES
      PREFIX "" OUTPUT_NAME "dorvane" SUFFIX ".so.0"
      LIBRARY_OUTPUT_DIRECTORY "${outdir}"
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE
      "LINKER:--version-script=${PROJECT_SOURCE_DIR}/plugin/exports.map"
      "LINKER:-soname,dorvane.so.0")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${PROJECT_SOURCE_DIR}/plugin/exports.map")
endfunction()
