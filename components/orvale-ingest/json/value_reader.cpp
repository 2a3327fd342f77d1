/*
 * Turns a parsed generic value into a buffered content tree, so that the codec's content readers
 * can read records from a document that was parsed first. `build` walks the value depth first and
 * returns each node by value. A container pushes its finished children onto one shared `pending`
 * vector, laying out object members as key and value pairs, then hands their count to
 * `tree.store`, which gives the index of the first child. Text and number nodes point into the
 * value's own memory, so the value must outlive the tree.
 */
#include "orvale-ingest/json/value_reader.hpp"

#include <vector>

namespace orvale::ingest::json {
namespace {

// Only a pointer and a length are kept; the bytes stay in the value the node was built from.
ContentNode text_node(ContentNode::Kind kind, std::string_view text) {
  ContentNode n;
  n.kind = kind;
  n.text = text.data();
  n.size = static_cast<std::uint32_t>(text.size());
  return n;
}

// Children go onto `pending` and are moved into the tree once their parent is complete, as the text
// reader builds its trees.
ContentNode build(ContentTree& tree, const JsonValue& v, std::vector<ContentNode>& pending) {
  ContentNode node;
  switch (v.type()) {
    case JsonValue::Type::Null:
      node.kind = ContentNode::Kind::Null;
      return node;
    case JsonValue::Type::Bool:
      node.kind = *v.as_bool() ? ContentNode::Kind::True : ContentNode::Kind::False;
      return node;
    case JsonValue::Type::Number: {
      const JsonNumber& n = *v.as_number();
      const auto kind = n.kind == Number::Kind::PosInt   ? ContentNode::Kind::PosInt
                        : n.kind == Number::Kind::NegInt ? ContentNode::Kind::NegInt
                                                         : ContentNode::Kind::Float;
      return text_node(kind, n.text);
    }
    case JsonValue::Type::String: return text_node(ContentNode::Kind::String, *v.as_string());
    case JsonValue::Type::Array: {
      const auto& elements = *v.as_array();
      // Each child is completed before it is pushed. Any nested children it pushed have already
      // gone to the tree through its own `store` call, so the last entries of `pending` are this
      // array's elements.
      for (const auto& e : elements) {
        const ContentNode child = build(tree, e, pending);
        pending.push_back(child);
      }
      node.kind = ContentNode::Kind::Array;
      node.size = static_cast<std::uint32_t>(elements.size());
      node.first = tree.store(pending, elements.size());
      return node;
    }
    case JsonValue::Type::Object: {
      const auto& members = *v.as_object();
      for (const auto& [key, value] : members) {
        // An object takes two entries per member, a key string and then the value. For
        // `{"a":1,"b":2}` that is String a, PosInt 1, String b, PosInt 2, with size 2 and 4 stored
        // entries.
        pending.push_back(text_node(ContentNode::Kind::String, key));
        const ContentNode child = build(tree, value, pending);
        pending.push_back(child);
      }
      node.kind = ContentNode::Kind::Object;
      node.size = static_cast<std::uint32_t>(members.size());
      node.first = tree.store(pending, 2 * members.size());
      return node;
    }
  }
  // Only reached for a type outside the six cases; it yields a default node.
  return node;
}

}  // namespace

ValueTree::ValueTree(const JsonValue& value) {
  std::vector<ContentNode> pending;
  root_ = build(tree_, value, pending);
}

// A message such as "invalid length 3, expected 2 elements in sequence" becomes "invalid length 3,
// expected fewer elements in array". Messages without the prefix, the suffix or ", expected" pass
// through unchanged.
JsonError as_value_error(JsonError error) {
  constexpr std::string_view kPrefix = "invalid length ";
  constexpr std::string_view kInSequence = " in sequence";  // "1 element", "N elements"
  constexpr std::string_view kExpected = ", expected ";
  const std::string_view m = error.message;
  if (m.starts_with(kPrefix) && m.ends_with(kInSequence)) {
    const auto at = m.find(kExpected);
    if (at != std::string_view::npos) error.message = std::string(m.substr(0, at)) + ", expected fewer elements in array";
  }
  return error;
}

}  // namespace orvale::ingest::json
