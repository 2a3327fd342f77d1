#pragma once
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "orvale-ingest/error/ingest_error.hpp"

namespace orvale::ingest::test {

inline std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void put_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// "ok", or the display text of the error: one string to compare in a table of cases.
template <class T> std::string outcome(const std::expected<T, IngestError>& r) {
  return r ? std::string("ok") : display_error_text(r.error());
}

}  // namespace orvale::ingest::test
