target_link_libraries(orvale_ingest PUBLIC OpenSSL::Crypto SQLite::SQLite3)
