# The lexicons contract is compiled into the program from a generated source holding its bytes.
if(NOT TARGET orvale_embed_text)
  add_executable(orvale_embed_text ${PROJECT_SOURCE_DIR}/cmake/embed_text.cpp)
endif()
set(lexicons_json ${PROJECT_SOURCE_DIR}/contracts/stats/lexicons.json)
set(lexicons_text_cpp ${CMAKE_CURRENT_BINARY_DIR}/generated/lexicons_text.cpp)
add_custom_command(
  OUTPUT ${lexicons_text_cpp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/generated
  COMMAND orvale_embed_text ${lexicons_json} ${lexicons_text_cpp} orvale::ingest built_in_lexicons_text
  DEPENDS orvale_embed_text ${lexicons_json}
  COMMENT "Embedding contracts/stats/lexicons.json")
add_library(orvale_lexicons_text STATIC ${lexicons_text_cpp})

orvale_module(timeline DEPS base error json model request text time LIBS orvale_lexicons_text)

# The stops of a broken built-in contract are checked by death tests in a binary of their own, so
# no other test's threads share the forked process.
if(ORVALE_TESTS)
  orvale_test(orvale_ingest_timeline_stops_tests LABEL timeline
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/stops/lexicon_stops.cpp
                      ${CMAKE_CURRENT_LIST_DIR}/tests/stops/period_stops.cpp
              LIBS orvale_ingest_timeline orvale_ingest_testing)
endif()
