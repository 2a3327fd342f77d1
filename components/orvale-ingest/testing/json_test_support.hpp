#pragma once
#include <string>
#include <string_view>

#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/content.hpp"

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

}  // namespace orvale::ingest::test
