#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// The SHA-1 digest of `bytes` as 40 lower-case hexadecimal digits. Only for naming what others
// named by it (the files of an iPhone backup), never for integrity.
std::string sha1_hex(std::string_view bytes);

}  // namespace orvale::ingest
