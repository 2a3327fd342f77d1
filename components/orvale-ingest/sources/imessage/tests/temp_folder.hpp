/*
 * Brings TempFolder and write_database into this namespace and adds write_file for writing fixture
 * files to disk.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "orvale-ingest/testing/sql_fixture.hpp"
#include "orvale-ingest/testing/temp_folder.hpp"

namespace orvale::ingest::testing {

// Creates any missing parent folders, then writes the bytes unchanged in binary mode, truncating
// any existing file.
inline void write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

using test::TempFolder;
using test::write_database;

}  // namespace orvale::ingest::testing
