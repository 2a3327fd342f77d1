# Zip archives: libzip reads the central directory and inflates members.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
orvale_module(zip LIBS PkgConfig::LIBZIP)
