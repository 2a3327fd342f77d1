# Test support: JSON helpers and a zip writer; header-only.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
orvale_module(testing DEPS json LIBS PkgConfig::LIBZIP)
