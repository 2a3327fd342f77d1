pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
target_link_libraries(orvale_ingest PUBLIC SQLite::SQLite3 OpenSSL::Crypto PkgConfig::PLIST)
