/*
 * Implements the buffered tree. parse reads one value recursively, and each array or object
 * collects its children on a shared pending stack, then moves them in one block into nodes_, so
 * every parent's children are contiguous and found through `first`. A child's own children are
 * stored before the child is pushed, so deeper blocks land earlier in nodes_ than their parents'
 * blocks, and the root is returned, not stored. ContentRef reads children back by index arithmetic
 * over that layout, and string nodes either view the reader's input or a copy kept in owned_.
 */
#include "orvale-ingest/json/content.hpp"

#include <charconv>

namespace orvale::ingest::json {

// Array children sit at first, first+1, and so on. Nothing checks bounds, so `i` must be below
// size().
ContentRef ContentRef::element(std::size_t i) const noexcept { return {tree_, tree_->node_at(node_->first + i)}; }

// Object members are stored as key, value pairs, so member i's key is at first + 2i. For example,
// member 1 of {"a":1,"b":2} has its key at first+2 and its value at first+3.
std::string_view ContentRef::key(std::size_t i) const noexcept {
  const ContentNode* k = tree_->node_at(node_->first + 2 * i);
  return {k->text, k->size};
}

ContentRef ContentRef::value(std::size_t i) const noexcept { return {tree_, tree_->node_at(node_->first + 2 * i + 1)}; }

// Integers are parsed again from their kept text; if from_chars cannot convert it, `v` stays 0.
Unexpected ContentRef::unexpected() const {
  switch (node_->kind) {
    case ContentNode::Kind::Null: return Unexpected::unit();
    case ContentNode::Kind::True: return Unexpected::of_bool(true);
    case ContentNode::Kind::False: return Unexpected::of_bool(false);
    case ContentNode::Kind::PosInt: {
      std::uint64_t v = 0;
      std::from_chars(node_->text, node_->text + node_->size, v);
      return Unexpected::of_unsigned(v);
    }
    case ContentNode::Kind::NegInt: {
      std::int64_t v = 0;
      std::from_chars(node_->text, node_->text + node_->size, v);
      return Unexpected::of_signed(v);
    }
    case ContentNode::Kind::Float: return Unexpected::of_float(parse_double(text()));
    case ContentNode::Kind::String: return Unexpected::of_str(text());
    case ContentNode::Kind::Array: return Unexpected::seq();
    case ContentNode::Kind::Object: return Unexpected::map();
  }
  return Unexpected::unit();
}

// owned_ is a deque, so emplace_back never moves the strings already kept, and views handed out
// earlier stay valid while more strings are added.
std::string_view ContentTree::keep(std::string_view s) {
  owned_.emplace_back(s);
  return owned_.back();
}

// Copies the last `count` pending nodes onto the end of nodes_ in their pending order, then pops
// them. A child's own children were already stored and popped when that child finished, so the
// last `count` entries are exactly this parent's children. nodes_ may reallocate here, so node_at
// pointers hold only once the tree stops growing.
std::size_t ContentTree::store(std::vector<ContentNode>& pending, std::size_t count) {
  const std::size_t first = nodes_.size();
  nodes_.insert(nodes_.end(), pending.end() - static_cast<std::ptrdiff_t>(count), pending.end());
  pending.resize(pending.size() - count);
  return first;
}

// Each value gets a fresh pending stack, which a successful parse leaves empty again.
Result<ContentNode> ContentTree::parse_value(TextReader& reader) {
  std::vector<ContentNode> pending;
  return parse(reader, pending);
}

// A string whose data lies inside the input is one the reader gave without decoding. Any other
// data is a decoded buffer and is copied through keep. Either way the size is narrowed to 32 bits.
ContentNode ContentTree::string_node(const TextReader& reader, std::string_view s) {
  const std::string_view in = reader.input();
  const bool views_input = s.data() >= in.data() && s.data() < in.data() + in.size();
  ContentNode n;
  n.kind = ContentNode::Kind::String;
  const std::string_view kept = views_input ? s : keep(s);
  n.text = kept.data();
  n.size = static_cast<std::uint32_t>(kept.size());
  return n;
}

Result<ContentNode> ContentTree::parse(TextReader& rd, std::vector<ContentNode>& pending) {
  const auto c = rd.peek_ws();
  if (!c) return std::unexpected(rd.peek_error(Syntax::EofWhileParsingValue));
  ContentNode node;
  switch (*c) {
    case 'n':
      rd.eat();
      if (auto s = rd.parse_ident("ull"); !s) return std::unexpected(s.error());
      node.kind = ContentNode::Kind::Null;
      return node;
    case 't':
      rd.eat();
      if (auto s = rd.parse_ident("rue"); !s) return std::unexpected(s.error());
      node.kind = ContentNode::Kind::True;
      return node;
    case 'f':
      rd.eat();
      if (auto s = rd.parse_ident("alse"); !s) return std::unexpected(s.error());
      node.kind = ContentNode::Kind::False;
      return node;
    case '"': {
      rd.eat();
      auto s = rd.parse_str();
      if (!s) return std::unexpected(s.error());
      return string_node(rd, *s);
    }
    // The reader decides between the integer kinds and Float, and the node keeps a view of the
    // number's text in the input.
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
      auto num = rd.parse_number();
      if (!num) return std::unexpected(num.error());
      node.kind = num->kind == Number::Kind::PosInt   ? ContentNode::Kind::PosInt
                  : num->kind == Number::Kind::NegInt ? ContentNode::Kind::NegInt
                                                      : ContentNode::Kind::Float;
      node.text = num->text.data();
      node.size = static_cast<std::uint32_t>(num->text.size());
      return node;
    }
    case '[': {
      if (auto s = rd.enter(); !s) return std::unexpected(s.error());
      rd.eat();
      bool first = true;
      std::size_t count = 0;
      for (;;) {
        auto more = rd.has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        auto child = parse(rd, pending);
        if (!child) return child;
        pending.push_back(*child);
        ++count;
      }
      rd.leave();
      if (auto s = rd.end_seq(); !s) return std::unexpected(s.error());
      node.kind = ContentNode::Kind::Array;
      node.size = static_cast<std::uint32_t>(count);
      node.first = store(pending, count);
      return node;
    }
    // Each member pushes its key node, then its value node, so 2 * count entries are stored and
    // repeated keys are all kept.
    case '{': {
      if (auto s = rd.enter(); !s) return std::unexpected(s.error());
      rd.eat();
      bool first = true;
      std::size_t count = 0;
      for (;;) {
        auto key = rd.next_key(first);
        if (!key) return std::unexpected(key.error());
        if (!*key) break;
        pending.push_back(string_node(rd, **key));
        if (auto s = rd.parse_object_colon(); !s) return std::unexpected(s.error());
        auto child = parse(rd, pending);
        if (!child) return child;
        pending.push_back(*child);
        ++count;
      }
      rd.leave();
      if (auto s = rd.end_map(); !s) return std::unexpected(s.error());
      node.kind = ContentNode::Kind::Object;
      node.size = static_cast<std::uint32_t>(count);
      node.first = store(pending, 2 * count);
      return node;
    }
    // Any other first character, such as ']' or a letter other than n, t or f, is
    // ExpectedSomeValue.
    default: return std::unexpected(rd.peek_error(Syntax::ExpectedSomeValue));
  }
}

}  // namespace orvale::ingest::json
