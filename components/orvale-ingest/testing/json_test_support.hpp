#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/content.hpp"
#include "orvale-ingest/json/value_reader.hpp"

namespace orvale::ingest::test {

// Reads `text` as a buffered tree and then `T` from the tree, as stored sources are read.
template <class T> json::Result<T> from_tree(std::string_view text) {
  json::TextReader rd(text);
  json::ContentTree tree;
  auto root = tree.parse_value(rd);
  if (!root) return std::unexpected(root.error());
  return json::from_content<T>(tree.ref(*root));
}

// The error text of a failed read, or "ok".
template <class R> std::string error_text(const R& result) { return result ? std::string("ok") : result.error().text(); }

// Reads `T` as a command argument is read: parsed into a generic value first.
template <class T> json::Result<T> from_argument(std::string_view text) {
  auto doc = json::parse_json_value_text(text);
  if (!doc) return std::unexpected(doc.error());
  return json::from_value<T>(doc->root());
}

// One reader case: the text either reads or fails with a message holding `error`.
struct ReadCase {
  std::string json;
  std::string_view error;  // empty: reads
};

template <class Reader> void expect_reads(const std::vector<ReadCase>& cases, Reader reader) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto out = reader(c.json);
    if (c.error.empty()) {
      EXPECT_TRUE(out.has_value()) << out.error().message;
    } else {
      ASSERT_FALSE(out.has_value());
      EXPECT_NE(out.error().message.find(c.error), std::string::npos) << out.error().message;
    }
  }
}

}  // namespace orvale::ingest::test
