# cmake -DWORK=<empty folder> -DGENERATOR=<generator> -P module_check_test.cmake
# Builds small header-only projects with the module rules and checks what they accept and refuse.
cmake_minimum_required(VERSION 3.25)
get_filename_component(cmake_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
file(REMOVE_RECURSE ${WORK})

set(failures)

# A project named `case` whose component holds the given files: pairs of path and content.
function(write_case case)
  set(dir ${WORK}/${case})
  file(WRITE ${dir}/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(${case} LANGUAGES NONE)
include(${cmake_dir}/orvale_modules.cmake)
orvale_declare_modules(\${CMAKE_CURRENT_SOURCE_DIR}/orvale-ingest)
orvale_add_modules(fixture \${CMAKE_CURRENT_SOURCE_DIR}/orvale-ingest \${CMAKE_CURRENT_SOURCE_DIR})
")
  set(files ${ARGN})
  while(files)
    list(POP_FRONT files path content)
    file(WRITE ${dir}/orvale-ingest/${path} "${content}\n")
  endwhile()
endfunction()

# Configures and builds `case`; `stage` is "configure" or "build" when that step must fail with
# output containing `expected`, "none" when both must succeed.
function(expect case stage expected)
  set(dir ${WORK}/${case})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${dir} -B ${dir}/build -G ${GENERATOR}
                  RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(failed_stage none)
  if(NOT configured EQUAL 0)
    set(failed_stage configure)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}/build
                    RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT built EQUAL 0)
      set(failed_stage build)
    endif()
  endif()
  # Messages wrap at the terminal width; compare with the breaks taken out.
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  if(NOT failed_stage STREQUAL stage)
    list(APPEND failures "${case}: expected the ${stage} step to fail, the ${failed_stage} step failed:\n${out}")
  elseif(NOT stage STREQUAL "none")
    string(FIND "${flat}" "${expected}" at)
    if(at EQUAL -1)
      list(APPEND failures "${case}: the ${stage} step failed without \"${expected}\":\n${out}")
    endif()
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

set(a_module "a/module.cmake" "orvale_module(a)" "a/a.hpp" "#pragma once")
set(b_module "b/module.cmake" "orvale_module(b DEPS a)")

# A dependency, and one through another module, pass; so do a module's own headers by any path.
write_case(right_way ${a_module} ${b_module}
  "b/b.hpp" "#pragma once\n#include \"orvale-ingest/a/a.hpp\""
  "b/inner/c.hpp" "#include \"orvale-ingest/b/b.hpp\"\n#include \"b.hpp\""
  "c/module.cmake" "orvale_module(c DEPS b)"
  "c/c.hpp" "#include \"orvale-ingest/a/a.hpp\"\n#include \"orvale-ingest/b/inner/c.hpp\"")
expect(right_way none "")

write_case(wrong_way ${a_module} ${b_module}
  "b/b.hpp" "#pragma once"
  "a/a2.hpp" "#pragma once\n  #  include <orvale-ingest/b/b.hpp>")
expect(wrong_way build "a/a2.hpp: #include \"orvale-ingest/b/b.hpp\": module a does not depend on module b")

write_case(wrong_way_in_tests ${a_module} ${b_module}
  "b/b.hpp" "#pragma once"
  "a/tests/a_test.cpp" "#include \"orvale-ingest/b/b.hpp\"")
expect(wrong_way_in_tests build "a/tests/a_test.cpp: #include \"orvale-ingest/b/b.hpp\": module a does not depend on module b")

write_case(parent_path ${a_module} ${b_module}
  "a/a2.hpp" "#include \"../b/b.hpp\"")
expect(parent_path build "a/a2.hpp: #include \"../b/b.hpp\"")

write_case(undeclared ${a_module} "sqlite/open.cpp" "// opens databases")
expect(undeclared configure "folder(s) sqlite hold sources but no module declares them")

write_case(cycle "a/module.cmake" "orvale_module(a DEPS b)" "b/module.cmake" "orvale_module(b DEPS a)")
expect(cycle configure "modules depend on each other in a cycle: a -> b -> a")

write_case(unknown_dependency "a/module.cmake" "orvale_module(a DEPS sqlite)")
expect(unknown_dependency configure "module a depends on \"sqlite\", which no module.cmake declares")

write_case(misnamed "a/module.cmake" "orvale_module(b)")
expect(misnamed configure "declares module \"b\"; a module is named by its folder: orvale_module(a ...)")

if(failures)
  list(JOIN failures "\n\n" text)
  message(FATAL_ERROR "${text}")
endif()
