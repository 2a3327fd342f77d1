# Zip archives: libzip reads the central directory and inflates members.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
target_link_libraries(orvale_ingest PUBLIC PkgConfig::LIBZIP)
