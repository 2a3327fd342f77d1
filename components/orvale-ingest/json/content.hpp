#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "orvale-ingest/json/error.hpp"
#include "orvale-ingest/json/text_reader.hpp"

namespace orvale::ingest::json {

// A buffered JSON value: members keep their order and repeats, numbers keep their text.
// Strings without escapes and number texts view the input, so the tree must not outlive it.
struct ContentNode {
  enum class Kind : std::uint8_t { Null, True, False, PosInt, NegInt, Float, String, Array, Object };
  Kind kind = Kind::Null;
  std::uint32_t size = 0;  // bytes of a string or number text; elements of an array; members of an object
  union {
    const char* text = nullptr;  // string or number text
    std::size_t first;           // index of the first child (objects: key, value, key, value, ...)
  };
};

class ContentTree;

// A view of one node of a tree.
class ContentRef {
 public:
  ContentRef(const ContentTree* tree, const ContentNode* node) noexcept : tree_(tree), node_(node) {}

  ContentNode::Kind kind() const noexcept { return node_->kind; }
  bool is_null() const noexcept { return node_->kind == ContentNode::Kind::Null; }
  std::string_view text() const noexcept { return {node_->text, node_->size}; }
  std::size_t size() const noexcept { return node_->size; }
  ContentRef element(std::size_t i) const noexcept;
  std::string_view key(std::size_t i) const noexcept;
  ContentRef value(std::size_t i) const noexcept;

  // The value's description in type and value errors.
  Unexpected unexpected() const;

 private:
  const ContentTree* tree_;
  const ContentNode* node_;
};

class ContentTree {
 public:
  ContentTree() = default;
  ContentTree(const ContentTree&) = delete;
  ContentTree& operator=(const ContentTree&) = delete;
  ContentTree(ContentTree&&) = default;
  ContentTree& operator=(ContentTree&&) = default;

  // Reads one value at the reader's position into the tree and gives its root node.
  Result<ContentNode> parse_value(TextReader& reader);

  // Adds a node to the tree (children must already be stored); gives a reference usable once
  // the tree stops growing.
  const ContentNode* node_at(std::size_t index) const noexcept { return &nodes_[index]; }
  ContentRef ref(const ContentNode& node) const noexcept { return {this, &node}; }

  // Keeps a decoded string alive as long as the tree.
  std::string_view keep(std::string_view s);
  // A string node for text the reader just gave: viewing the input, or kept when it was decoded.
  ContentNode string_node(const TextReader& reader, std::string_view s);

  // Moves `count` pending nodes from the end of `pending` into the tree; gives the index of the first.
  std::size_t store(std::vector<ContentNode>& pending, std::size_t count);

 private:
  Result<ContentNode> parse(TextReader& reader, std::vector<ContentNode>& pending);

  std::vector<ContentNode> nodes_;
  std::deque<std::string> owned_;
};

}  // namespace orvale::ingest::json
