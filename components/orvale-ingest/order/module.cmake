# ICU: the full Unicode lower-case mapping of the contact order.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
target_link_libraries(orvale_ingest PUBLIC PkgConfig::ICU)
