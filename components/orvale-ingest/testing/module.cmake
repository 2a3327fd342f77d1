# Test support: JSON helpers, temporary folders, SQLite fixtures and a zip writer; header-only.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
orvale_module(testing DEPS error json request LIBS PkgConfig::LIBZIP SQLite::SQLite3)
