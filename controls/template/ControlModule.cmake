# Building a control module on the control skeleton. Included by each control's CMakeLists.txt
# (the folders are added in name order, so a control may come before this one).
include_guard(GLOBAL)

set(CONTROL_TEMPLATE_DIR ${CMAKE_CURRENT_LIST_DIR})
set(CONTROL_TEMPLATE_SOURCES
  ${CONTROL_TEMPLATE_DIR}/class_objects.cpp
  ${CONTROL_TEMPLATE_DIR}/exports.cpp
  ${CONTROL_TEMPLATE_DIR}/help_directory.cpp
  ${CONTROL_TEMPLATE_DIR}/resources.cpp
  ${CONTROL_TEMPLATE_DIR}/template_control.cpp)
set(CONTROL_MODULE_VERSION_SCRIPT ${CONTROL_TEMPLATE_DIR}/module.version)

# Objects of one control: its sources with the skeleton's, compiled with hidden symbols, to be
# linked into its module (and into tests that drive the control directly).
function(add_control_objects target)
  add_library(${target} OBJECT ${ARGN} ${CONTROL_TEMPLATE_SOURCES})
  target_link_libraries(${target} PUBLIC platform_com platform_registry)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# The module file <target>.so in bin/, exporting only the entry points of module.version.
function(add_control_module target objects)
  add_library(${target} MODULE $<TARGET_OBJECTS:${objects}>)
  target_link_libraries(${target} PRIVATE platform_com platform_registry)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    LINK_DEPENDS ${CONTROL_MODULE_VERSION_SCRIPT})
  target_link_options(${target} PRIVATE
    -Wl,--version-script=${CONTROL_MODULE_VERSION_SCRIPT} -Wl,--no-undefined)
endfunction()
