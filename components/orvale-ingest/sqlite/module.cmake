target_link_libraries(orvale_ingest PUBLIC SQLite::SQLite3)
