# Redaction: the ordered rule set over free texts, its link and phone tables. The two tables are
# compiled into the program from generated sources holding their bytes.
if(NOT TARGET orvale_embed_text)
  add_executable(orvale_embed_text ${PROJECT_SOURCE_DIR}/cmake/embed_text.cpp)
endif()
set(redact_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
foreach(redact_table url_sites phone_lengths)
  string(REPLACE "_" "-" redact_table_file ${redact_table})
  set(redact_table_json ${PROJECT_SOURCE_DIR}/contracts/redact/${redact_table_file}.json)
  set(redact_table_cpp ${redact_generated}/${redact_table}_text.cpp)
  add_custom_command(
    OUTPUT ${redact_table_cpp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${redact_generated}
    COMMAND orvale_embed_text ${redact_table_json} ${redact_table_cpp} orvale::ingest built_in_${redact_table}_text
    DEPENDS orvale_embed_text ${redact_table_json}
    COMMENT "Embedding contracts/redact/${redact_table_file}.json")
  list(APPEND redact_table_sources ${redact_table_cpp})
endforeach()
add_library(orvale_redact_tables STATIC ${redact_table_sources})

orvale_module(redact DEPS base json text LIBS orvale_redact_tables)

# The first-use race needs a process in which nothing has built the rules yet.
if(ORVALE_TESTS)
  orvale_test(orvale_ingest_redact_race_tests LABEL redact
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/race/first_use_race.cpp
              LIBS orvale_ingest_redact)
endif()
