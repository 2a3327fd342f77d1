pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
orvale_module(sources/imessage DEPS crypto error json model order sqlite text time
              LIBS SQLite::SQLite3 OpenSSL::Crypto PkgConfig::PLIST fmt::fmt)
