# One build target per module of a component, and a build step that refuses an include pointing
# the wrong way.
#
# A module is a folder below the component's root holding a module.cmake that declares it:
#
#   orvale_module(sources/whatsapp DEPS crypto model order text time zip LIBS PkgConfig::PCRE2)
#
# The name is the folder's path below the root. DEPS are the modules whose headers its code
# includes (theirs in turn come with them); LIBS are outside libraries. Every source below the folder
# belongs to it, except those of a deeper module; files under a tests/ folder are its tests.
#
# All modules of a component share one include root, so a library target alone would let any file
# include any header. Each module therefore gets a check, run as part of the build whenever one of
# its files changes, that every "<root name>/..." include of its files names a header of the module
# itself or of a module it depends on, directly or through others. Its tests may also include
# `testing` and what that depends on.

set(ORVALE_INCLUDE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/orvale_include_check.cmake)

# Records one module; called from the module.cmake of its folder.
function(orvale_module name)
  cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
  get_property(root GLOBAL PROPERTY ORVALE_MODULE_ROOT)
  file(RELATIVE_PATH folder ${root} ${CMAKE_CURRENT_LIST_DIR})
  if(M_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE}: orvale_module(${name} ...) has unknown arguments "
                        "\"${M_UNPARSED_ARGUMENTS}\"; it takes DEPS and LIBS")
  endif()
  if(NOT name STREQUAL folder)
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} declares module \"${name}\"; a module is named by "
                        "its folder: orvale_module(${folder} ...)")
  endif()
  get_property(modules GLOBAL PROPERTY ORVALE_MODULES)
  if(name IN_LIST modules)
    message(FATAL_ERROR "${CMAKE_CURRENT_LIST_FILE} declares module \"${name}\" twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY ORVALE_MODULES ${name})
  set_property(GLOBAL PROPERTY ORVALE_MODULE_DEPS_${name} ${M_DEPS})
  set_property(GLOBAL PROPERTY ORVALE_MODULE_LIBS_${name} ${M_LIBS})
endfunction()

# The target of a module: the component's prefix and the folder path with "/" as "_".
function(orvale_module_target out prefix name)
  string(REPLACE "/" "_" id ${name})
  set(${out} ${prefix}_${id} PARENT_SCOPE)
endfunction()

# Reads every module.cmake below `root`. A macro, so that what a module.cmake finds (pkg-config
# modules, packages) lands in the calling directory as if written there.
macro(orvale_declare_modules root)
  set_property(GLOBAL PROPERTY ORVALE_MODULE_ROOT ${root})
  set_property(GLOBAL PROPERTY ORVALE_MODULES)
  file(GLOB_RECURSE _orvale_module_files CONFIGURE_DEPENDS ${root}/*/module.cmake)
  foreach(_orvale_module_file ${_orvale_module_files})
    get_property(_orvale_before GLOBAL PROPERTY ORVALE_MODULES)
    include(${_orvale_module_file})
    get_property(_orvale_after GLOBAL PROPERTY ORVALE_MODULES)
    list(LENGTH _orvale_before _orvale_n_before)
    list(LENGTH _orvale_after _orvale_n_after)
    math(EXPR _orvale_declared "${_orvale_n_after} - ${_orvale_n_before}")
    if(NOT _orvale_declared EQUAL 1)
      message(FATAL_ERROR "${_orvale_module_file} must declare its module once with orvale_module(...)")
    endif()
  endforeach()
endmacro()

# The module whose folder holds `path` (relative to the root): the deepest declared folder that
# contains it, or "" when none does.
function(orvale_owner_of out path modules)
  set(best "")
  set(best_length 0)
  foreach(m ${modules})
    string(LENGTH "${m}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${m}/" AND length GREATER best_length)
      set(best ${m})
      set(best_length ${length})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# The modules `name` depends on, directly or through others; refuses unknown names and cycles.
function(orvale_dependency_closure out name modules trail)
  get_property(deps GLOBAL PROPERTY ORVALE_MODULE_DEPS_${name})
  set(closure)
  foreach(d ${deps})
    if(NOT d IN_LIST modules)
      message(FATAL_ERROR "module ${name} depends on \"${d}\", which no module.cmake declares")
    endif()
    set(path ${trail} ${name})
    if(d IN_LIST path)
      list(APPEND path ${d})
      list(JOIN path " -> " cycle)
      message(FATAL_ERROR "modules depend on each other in a cycle: ${cycle}")
    endif()
    orvale_dependency_closure(sub ${d} "${modules}" "${path}")
    list(APPEND closure ${d} ${sub})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  list(SORT closure)
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Makes the targets of every declared module below `root`, whose headers are included as
# "<root name>/<module>/<file>" from `include_root`; `prefix` names the targets (prefix_<module>,
# prefix_<module>_tests) and `prefix` alone links every module.
function(orvale_add_modules prefix root include_root)
  get_property(modules GLOBAL PROPERTY ORVALE_MODULES)
  get_filename_component(include_prefix ${root} NAME)

  # Every C/C++ file belongs to a declared module: a folder of sources without one is a mistake,
  # caught here rather than by a link error later.
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${root}/*.cpp ${root}/*.hpp ${root}/*.h ${root}/*.inc)
  set(undeclared)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${root} ${f})
    orvale_owner_of(owner ${rel} "${modules}")
    if(owner STREQUAL "")
      get_filename_component(dir ${rel} DIRECTORY)
      list(APPEND undeclared ${dir})
    else()
      string(REGEX MATCH "(^|/)tests/" in_tests "${rel}")
      if(in_tests)
        list(APPEND tests_of_${owner} ${f})
      else()
        list(APPEND files_of_${owner} ${f})
      endif()
    endif()
  endforeach()
  if(undeclared)
    list(REMOVE_DUPLICATES undeclared)
    list(GET undeclared 0 first)
    string(REPLACE ";" ", " undeclared "${undeclared}")
    message(FATAL_ERROR "${root}: folder(s) ${undeclared} hold sources but no module declares them. "
                        "Add ${first}/module.cmake with orvale_module(${first} DEPS <modules it includes>).")
  endif()

  add_library(${prefix} INTERFACE)
  foreach(m ${modules})
    orvale_module_target(target ${prefix} ${m})
    get_property(deps GLOBAL PROPERTY ORVALE_MODULE_DEPS_${m})
    get_property(libs GLOBAL PROPERTY ORVALE_MODULE_LIBS_${m})
    set(dep_targets)
    foreach(d ${deps})
      orvale_module_target(t ${prefix} ${d})
      list(APPEND dep_targets ${t})
    endforeach()
    set(sources ${files_of_${m}})
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(sources)
      add_library(${target} STATIC ${sources})
      set(scope PUBLIC)
    else()
      add_library(${target} INTERFACE)
      set(scope INTERFACE)
    endif()
    target_include_directories(${target} ${scope} ${include_root})
    target_link_libraries(${target} ${scope} ${dep_targets} ${libs})
    target_link_libraries(${prefix} INTERFACE ${target})

    # The include check of the module's files, and of its tests against what they link.
    orvale_dependency_closure(allowed ${m} "${modules}" "")
    set(test_allowed ${allowed})
    if("testing" IN_LIST modules AND NOT m STREQUAL "testing")
      orvale_dependency_closure(testing_closure testing "${modules}" "")
      list(APPEND test_allowed testing ${testing_closure})
      list(REMOVE_DUPLICATES test_allowed)
    endif()
    set(module_files ${files_of_${m}})
    set(module_tests ${tests_of_${m}})
    set(config ${CMAKE_CURRENT_BINARY_DIR}/include_check/${target}.cmake)
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/include_check/${target}.stamp)
    file(CONFIGURE OUTPUT ${config} CONTENT [[
set(MODULE "@m@")
set(INCLUDE_PREFIX "@include_prefix@")
set(ROOT "@root@")
set(MODULES "@modules@")
set(FILES "@module_files@")
set(ALLOWED "@allowed@")
set(TEST_FILES "@module_tests@")
set(TEST_ALLOWED "@test_allowed@")
set(STAMP "@stamp@")
]] @ONLY)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DCONFIG=${config} -P ${ORVALE_INCLUDE_CHECK_SCRIPT}
      DEPENDS ${module_files} ${module_tests} ${config} ${ORVALE_INCLUDE_CHECK_SCRIPT} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
      COMMENT "Checking the includes of module ${m}"
      VERBATIM)
    add_custom_target(${target}_includes ALL DEPENDS ${stamp})
    if(sources)
      add_dependencies(${target} ${target}_includes)
    endif()

    set(test_sources ${tests_of_${m}})
    list(FILTER test_sources INCLUDE REGEX "_test\\.cpp$")
    if(ORVALE_TESTS AND test_sources)
      set(test_libs ${target})
      if(NOT m STREQUAL "testing" AND "testing" IN_LIST modules)
        orvale_module_target(testing_target ${prefix} testing)
        list(APPEND test_libs ${testing_target})
      endif()
      string(REPLACE "/" "_" label ${m})
      orvale_test(${target}_tests LABEL ${label} SOURCES ${test_sources} LIBS ${test_libs})
      add_dependencies(${target}_tests ${target}_includes)
    endif()
  endforeach()
endfunction()
