/*
 * Answers type, key and equality queries on a parsed JSON tree. The tree is built from the text
 * reader or from a buffered content tree, into arena blocks owned by the document. ValueBuilder
 * stacks each finished child until its container closes, then moves that container's children into
 * the arena side by side. Object members are sorted by key with the last repeat kept, which lets
 * find binary-search large objects. Placed memory never moves, so values hold raw pointers into
 * each other and their texts.
 */
#include "orvale-ingest/json/value.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <new>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {
namespace {

constexpr bool kTrue = true;
constexpr bool kFalse = false;

}  // namespace

const bool* JsonValue::as_bool() const noexcept {
  if (type() != Type::Bool) return nullptr;
  // A boolean keeps its value in the head's count field, so there is no stored bool to point at;
  // one of two static constants stands in.
  return (p_.tagged.head & detail::kCountMask) ? &kTrue : &kFalse;
}

const JsonValue* JsonValue::find(std::string_view key) const noexcept {
  const Object* o = as_object();
  if (!o) return nullptr;
  // The records of an export are small objects, looked up by many keys they do not have: a scan
  // compares lengths and seldom bytes, where a binary search compares bytes at every step.
  if (o->size() <= 16) {
    for (const JsonMember& m : *o) {
      if (m.first == key) return &m.second;
    }
    return nullptr;
  }
  // Members are sorted with unique keys when their object is built, so the first member not less
  // than key is the only possible match.
  auto it = std::lower_bound(o->begin(), o->end(), key, [](const JsonMember& m, std::string_view k) { return m.first < k; });
  if (it == o->end() || it->first != key) return nullptr;
  return &it->second;
}

bool JsonValue::operator==(const JsonValue& o) const noexcept {
  if (type() != o.type()) return false;
  switch (type()) {
    case Type::Null: return true;
    case Type::Bool: return *as_bool() == *o.as_bool();
    case Type::Number: return *as_number() == *o.as_number();
    case Type::String: return *as_string() == *o.as_string();
    case Type::Array: return std::equal(as_array()->begin(), as_array()->end(), o.as_array()->begin(), o.as_array()->end());
    case Type::Object:
      // Equal objects have the same sorted, unique keys, so a pairwise walk in order suffices.
      return std::equal(as_object()->begin(), as_object()->end(), o.as_object()->begin(), o.as_object()->end(),
                        [](const JsonMember& a, const JsonMember& b) { return a.first == b.first && a.second == b.second; });
  }
  return false;
}

namespace detail {

// Memory in blocks that never move, so values can point at each other and at their texts. A
// block grows to the next size up to a cap; a request larger than half a block gets its own.
class Arena {
 public:
  // Blocks go into the document's vector and live as long as the document, not the arena.
  Arena(std::vector<std::unique_ptr<std::byte[]>>& blocks, std::size_t first_block) noexcept
      : blocks_(blocks), block_size_(std::max<std::size_t>(first_block, 64)) {}

  void* allocate(std::size_t bytes, std::size_t align) {
    // Padding that brings the cursor to the alignment: at an address 3 past a multiple of 8 with
    // align 8, pad is 5. Before any block exists, the cursor is null and pad is 0.
    std::size_t pad = (align - reinterpret_cast<std::uintptr_t>(next_) % align) % align;
    if (bytes + pad > left_) {
      // A large request gets its own block of exactly that size and leaves the current block's
      // cursor and room untouched.
      if (bytes > block_size_ / 2) return blocks_.emplace_back(std::make_unique_for_overwrite<std::byte[]>(bytes)).get();
      blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(block_size_));
      next_ = blocks_.back().get();
      left_ = block_size_;
      // The rest of the old block is abandoned. Sizes double with each new block up to 16 MiB,
      // e.g. 4096, 8192, 16384.
      block_size_ = std::min(block_size_ * 2, kMaxBlock);
      // pad was measured against the old cursor and does not apply to the new block.
      pad = 0;
    }
    std::byte* at = next_ + pad;
    next_ = at + bytes;
    left_ -= bytes + pad;
    return at;
  }

  std::string_view copy(std::string_view s) {
    if (s.empty()) return {};
    char* at = static_cast<char*>(allocate(s.size(), 1));
    std::memcpy(at, s.data(), s.size());
    return {at, s.size()};
  }

 private:
  static constexpr std::size_t kMaxBlock = std::size_t{16} << 20;

  std::vector<std::unique_ptr<std::byte[]>>& blocks_;
  std::size_t block_size_;
  std::byte* next_ = nullptr;
  std::size_t left_ = 0;
};

// Builds a document straight from the reader or a buffered tree. Children wait on a stack until
// their container closes, then move into the arena side by side; an object's members are sorted
// there, keeping the last of each repeated key.
class ValueBuilder {
 public:
  using Payload = JsonValue::Payload;

  // `texts_hint`: at most how many bytes of strings and number texts will be kept, when known.
  ValueBuilder(JsonDocument& doc, std::size_t texts_hint)
      : doc_(doc),
        nodes_(doc.blocks_, std::clamp<std::size_t>(texts_hint, 256, std::size_t{1} << 20)),
        texts_(doc.blocks_, texts_hint ? texts_hint : 4096) {}

  void finish(const Payload& root) { doc_.p_ = root; }

  Result<Payload> parse(TextReader& rd);
  Payload from_content(ContentRef v);

 private:
  struct PendingMember {
    std::string_view key;
    Payload value;
  };

  // No pointer; the count holds 1 for true and 0 for false.
  static Payload boolean(bool b) { return tagged(JsonValue::Type::Bool, b ? 1 : 0, nullptr); }
  static Payload tagged(JsonValue::Type type, std::uint64_t count, const void* pointer) {
    return Payload(JsonValue::Tagged{JsonValue::head_of(type, count), pointer});
  }
  Payload string(std::string_view s) { return Payload(texts_.copy(s)); }
  Payload number(const Number& n);
  std::string_view key(std::string_view k);
  Payload close_array(std::size_t mark);
  Payload close_object(std::size_t mark);

  JsonDocument& doc_;
  Arena nodes_;
  Arena texts_;
  std::vector<Payload> elements_;
  std::vector<PendingMember> members_;
  // Keys repeat from object to object: each is kept once per slot of this small table.
  std::array<std::string_view, 512> recent_keys_{};
};

// The double field is filled for every kind, so 42 also carries 42.0, and the number's text is
// copied into the texts arena.
JsonValue::Payload ValueBuilder::number(const Number& n) {
  auto* record = new (nodes_.allocate(sizeof(JsonNumber), alignof(JsonNumber))) JsonNumber;
  record->kind = n.kind;
  record->u = n.u;
  record->i = n.i;
  record->f = n.kind == Number::Kind::PosInt   ? static_cast<double>(n.u)
              : n.kind == Number::Kind::NegInt ? static_cast<double>(n.i)
                                               : n.f;
  record->text = texts_.copy(n.text);
  return tagged(JsonValue::Type::Number, 0, record);
}

// Keys of up to 32 bytes are hashed into one of 512 slots. A slot holding the same text hands back
// its copy; otherwise a new copy replaces the slot, and views given out earlier stay valid in the
// arena. Longer keys are copied every time.
std::string_view ValueBuilder::key(std::string_view k) {
  if (k.size() > 32) return texts_.copy(k);
  std::uint32_t h = 2166136261u;
  for (const char c : k) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  std::string_view& slot = recent_keys_[h % recent_keys_.size()];
  if (slot.data() == nullptr || slot != k) slot = texts_.copy(k);
  return slot;
}

// Children pushed since this array opened sit above mark; they are copied side by side and popped.
// For [1,[2,3]] the inner array closes at mark 1 and takes 2 and 3.
JsonValue::Payload ValueBuilder::close_array(std::size_t mark) {
  const std::size_t count = elements_.size() - mark;
  JsonValue* first = nullptr;
  if (count) {
    first = static_cast<JsonValue*>(nodes_.allocate(count * sizeof(JsonValue), alignof(JsonValue)));
    for (std::size_t i = 0; i < count; ++i) new (first + i) JsonValue(elements_[mark + i]);
  }
  elements_.resize(mark);
  return Payload(JsonArray(JsonValue::head_of(JsonValue::Type::Array, count), first));
}

JsonValue::Payload ValueBuilder::close_object(std::size_t mark) {
  const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(mark);
  const auto by_key = [](const PendingMember& a, const PendingMember& b) { return a.key < b.key; };
  if (members_.end() - begin <= 16) {
    // Most objects are small: an insertion sort, stable and without the merge sort's buffer.
    for (auto it = begin; it != members_.end(); ++it) {
      const PendingMember m = *it;
      auto at = it;
      // The strict < stops at an equal key, keeping equal keys in input order for the pass below.
      for (; at != begin && m.key < (at - 1)->key; --at) *at = *(at - 1);
      *at = m;
    }
  } else {
    std::stable_sort(begin, members_.end(), by_key);
  }
  // Of each run of equal keys keep the last member.
  auto out = begin;
  // A member is dropped when the next has the same key, so {"a":1,"b":2,"a":3} becomes a:3, b:2.
  for (auto it = begin; it != members_.end(); ++it) {
    if (it + 1 != members_.end() && (it + 1)->key == it->key) continue;
    *out++ = *it;
  }
  const auto count = static_cast<std::size_t>(out - begin);
  JsonMember* first = nullptr;
  if (count) {
    first = static_cast<JsonMember*>(nodes_.allocate(count * sizeof(JsonMember), alignof(JsonMember)));
    for (std::size_t i = 0; i < count; ++i) new (first + i) JsonMember{begin[i].key, JsonValue(begin[i].value)};
  }
  members_.resize(mark);
  return Payload(JsonObject(JsonValue::head_of(JsonValue::Type::Object, count), first));
}

// Recursive descent over one value, with the reader's depth budget bounding recursion into arrays
// and objects.
Result<JsonValue::Payload> ValueBuilder::parse(TextReader& rd) {
  const auto c = rd.peek_ws();
  if (!c) return std::unexpected(rd.peek_error(Syntax::EofWhileParsingValue));
  switch (*c) {
    case 'n':
      rd.eat();
      if (auto s = rd.parse_ident("ull"); !s) return std::unexpected(s.error());
      return Payload{};
    case 't':
      rd.eat();
      if (auto s = rd.parse_ident("rue"); !s) return std::unexpected(s.error());
      return boolean(true);
    case 'f':
      rd.eat();
      if (auto s = rd.parse_ident("alse"); !s) return std::unexpected(s.error());
      return boolean(false);
    case '"': {
      rd.eat();
      auto s = rd.parse_str();
      if (!s) return std::unexpected(s.error());
      return string(*s);
    }
    case '-': case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
      auto n = rd.parse_number();
      if (!n) return std::unexpected(n.error());
      return number(*n);
    }
    case '[': {
      if (auto s = rd.enter(); !s) return std::unexpected(s.error());
      rd.eat();
      const std::size_t mark = elements_.size();
      bool first = true;
      for (;;) {
        auto more = rd.has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) break;
        auto child = parse(rd);
        if (!child) return child;
        elements_.push_back(*child);
      }
      rd.leave();
      if (auto s = rd.end_seq(); !s) return std::unexpected(s.error());
      return close_array(mark);
    }
    case '{': {
      if (auto s = rd.enter(); !s) return std::unexpected(s.error());
      rd.eat();
      const std::size_t mark = members_.size();
      bool first = true;
      for (;;) {
        auto next = rd.next_key(first);
        if (!next) return std::unexpected(next.error());
        if (!*next) break;
        // The key is copied before the value is read, because next_key's view may live in the
        // reader's scratch buffer, which the value's own strings overwrite.
        const std::string_view k = key(**next);
        if (auto s = rd.parse_object_colon(); !s) return std::unexpected(s.error());
        auto child = parse(rd);
        if (!child) return child;
        members_.push_back({k, *child});
      }
      rd.leave();
      if (auto s = rd.end_map(); !s) return std::unexpected(s.error());
      return close_object(mark);
    }
    default: return std::unexpected(rd.peek_error(Syntax::ExpectedSomeValue));
  }
}

// Integers are read back from their text with from_chars and floats with parse_double, so each
// number keeps both its text and its value.
JsonValue::Payload ValueBuilder::from_content(ContentRef v) {
  switch (v.kind()) {
    case ContentNode::Kind::Null: return Payload{};
    case ContentNode::Kind::True: return boolean(true);
    case ContentNode::Kind::False: return boolean(false);
    case ContentNode::Kind::PosInt:
    case ContentNode::Kind::NegInt:
    case ContentNode::Kind::Float: {
      Number n;
      n.text = v.text();
      const char* b = n.text.data();
      const char* e = b + n.text.size();
      if (v.kind() == ContentNode::Kind::PosInt) {
        n.kind = Number::Kind::PosInt;
        std::from_chars(b, e, n.u);
      } else if (v.kind() == ContentNode::Kind::NegInt) {
        n.kind = Number::Kind::NegInt;
        std::from_chars(b, e, n.i);
      } else {
        n.kind = Number::Kind::Float;
        n.f = parse_double(n.text);
      }
      return number(n);
    }
    case ContentNode::Kind::String: return string(v.text());
    case ContentNode::Kind::Array: {
      const std::size_t mark = elements_.size();
      for (std::size_t i = 0; i < v.size(); ++i) {
        const Payload child = from_content(v.element(i));
        elements_.push_back(child);
      }
      return close_array(mark);
    }
    case ContentNode::Kind::Object: {
      const std::size_t mark = members_.size();
      for (std::size_t i = 0; i < v.size(); ++i) {
        const std::string_view k = key(v.key(i));
        const Payload child = from_content(v.value(i));
        members_.push_back({k, child});
      }
      return close_object(mark);
    }
  }
  return Payload{};
}

}  // namespace detail

JsonDocument to_json_value(ContentRef v) {
  JsonDocument doc;
  // A hint of 0 gives the texts arena its default first block, as the content's text volume is not
  // known.
  detail::ValueBuilder builder(doc, 0);
  builder.finish(builder.from_content(v));
  return doc;
}

Result<JsonDocument> parse_json_value_bytes(std::string_view bytes) {
  // The builder, whose arenas refer to the document's block list, is scoped to end before the
  // document is returned.
  JsonDocument doc;
  {
    // Decoded strings are never longer than their text, so the texts fit the input's size.
    detail::ValueBuilder builder(doc, bytes.size());
    TextReader rd(bytes);
    auto root = builder.parse(rd);
    if (!root) return std::unexpected(root.error());
    // Only whitespace may follow the root; on any error the partly built document is dropped with
    // its blocks.
    if (auto s = rd.end(); !s) return std::unexpected(s.error());
    builder.finish(*root);
  }
  return doc;
}

Result<JsonDocument> parse_json_value_text(std::string_view text) { return parse_json_value_bytes(text); }

// Reads an array of strings through the codec layer, without building a tree.
Result<std::vector<std::string>> parse_json_string_list(std::string_view text) {
  return read_document<SeqCodec<StringCodec>>(text);
}

}  // namespace orvale::ingest::json
