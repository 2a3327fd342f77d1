#pragma once
// Records read from a generic value: for importers that parse a document first and then read part of
// it as a record. The value's objects hold each key once, so no duplicate-field error can arise.
#include "orvale-ingest/json/codec.hpp"
#include "orvale-ingest/json/value.hpp"

namespace orvale::ingest::json {

// A buffered tree over `value`; its strings view `value`, which must outlive it.
class ValueTree {
 public:
  explicit ValueTree(const JsonValue& value);
  ContentRef root() const noexcept { return tree_.ref(root_); }

 private:
  ContentTree tree_;
  ContentNode root_;
};

// A value tree refuses an array form with elements to spare as "fewer elements in array".
JsonError as_value_error(JsonError error);

// Reads `T` from a generic value, with the codec's rules and texts (no positions).
template <class T> Result<T> from_value(const JsonValue& value) {
  const ValueTree tree(value);
  auto out = from_content<T>(tree.root());
  if (!out) return std::unexpected(as_value_error(std::move(out.error())));
  return out;
}

}  // namespace orvale::ingest::json
