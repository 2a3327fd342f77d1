/*
 * Checks that normalize_csv_headers trims spaces and tabs and lowers ASCII letters, leaving
 * non-ASCII letters and empty headers as they are.
 */
#include <gtest/gtest.h>

#include "orvale-ingest/sources/chat_download/csv_headers.hpp"

namespace orvale::ingest {
namespace {

TEST(NormalizeCsvHeaders, TrimsAndLowersAscii) {
  EXPECT_EQ(normalize_csv_headers({" CONVERSATION ID ", "FROM\t", "Ä Date", ""}),
            (std::vector<std::string>{"conversation id", "from", "Ä date", ""}));
}

}  // namespace
}  // namespace orvale::ingest
