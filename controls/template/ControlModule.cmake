# Building a control module on the control template. Included by each control's CMakeLists.txt
# (the folders are added in name order, so a control may come before this one).
include_guard(GLOBAL)


# Objects of one control: its sources with the control template's, compiled with hidden symbols, to be
# linked into its module (and into tests that drive the control directly).
function(add_control_objects target)
  set(control_template ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
  add_library(${target} OBJECT ${ARGN}
    ${control_template}/class_objects.cpp
    ${control_template}/entry_points.cpp
    ${control_template}/help_directory.cpp
    ${control_template}/resource_parts.cpp
    ${control_template}/resources.cpp
    ${control_template}/control_template.cpp
    ${control_template}/type_library_parts.cpp)
  target_link_libraries(${target} PUBLIC platform_com platform_registry)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The module file <target>.so in bin/, exporting only the entry points of module.version.
function(add_control_module target objects)
  set(version_script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/module.version)
  add_library(${target} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${target} PRIVATE platform_com platform_registry)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    LINK_DEPENDS ${version_script})
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${version_script} -Wl,--no-undefined)
endfunction()
