/*
 * Opens encrypted stores for tests with keys derived from a small seed, lists the entries of a
 * folder, and turns an ingest error into its display text.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "orvale-ingest/store/encrypted_store.hpp"
#include "orvale-ingest/testing/files.hpp"
#include "orvale-ingest/testing/temp_folder.hpp"

namespace orvale::ingest::test {

inline std::array<std::uint8_t, 32> test_key(std::uint8_t seed = 1) {
  std::array<std::uint8_t, 32> key{};
  // The value wraps modulo 256. Seed 1 gives 31, 32, …, 62, and because 31 is odd, each of the 256
  // seeds gives a different key.
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(seed * 31 + i);
  return key;
}

inline EncryptedStore make_store(const std::filesystem::path& folder, std::uint8_t seed = 1) {
  auto store = open_store(folder, test_key(seed));
  // A store that fails to open aborts the whole test binary instead of failing one test.
  if (!store) std::abort();
  return std::move(*store);
}

// The names of the entries of a folder (empty when it does not exist).
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  // The error_code forms stop at the first error, so a missing or unreadable folder yields an
  // empty or partial set instead of throwing.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.insert(it->path().filename().string());
  return names;
}

inline std::string error_of(const IngestError& e) { return display_error_text(e); }

}  // namespace orvale::ingest::test
