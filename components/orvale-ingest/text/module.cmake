# Text: ICU for NFC and case mapping, PCRE2 for the fixed patterns, libphonenumber for E.164 keys.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# libphonenumber ships neither a CMake package nor a pkg-config file in Debian. Its headers include
# protobuf's generated-message headers; the shared library brings protobuf, ICU and abseil itself.
if(NOT TARGET orvale_phonenumber)
  find_path(PHONENUMBER_INCLUDE_DIR phonenumbers/phonenumberutil.h REQUIRED)
  find_library(PHONENUMBER_LIBRARY phonenumber REQUIRED)
  pkg_check_modules(PROTOBUF REQUIRED IMPORTED_TARGET protobuf)
  add_library(orvale_phonenumber INTERFACE IMPORTED)
  target_include_directories(orvale_phonenumber INTERFACE ${PHONENUMBER_INCLUDE_DIR})
  target_link_libraries(orvale_phonenumber INTERFACE ${PHONENUMBER_LIBRARY} PkgConfig::PROTOBUF)
endif()
orvale_module(text DEPS base LIBS PkgConfig::ICU PkgConfig::PCRE2 orvale_phonenumber)
