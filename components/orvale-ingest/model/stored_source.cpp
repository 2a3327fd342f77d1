#include "orvale-ingest/model/stored_source.hpp"

#include "orvale-ingest/crypto/sha256.hpp"

namespace orvale::ingest {

std::string serialize_stored_source(const StoredSource& source) { return json::to_json(source); }

std::string stored_source_key(const StoredSource& source) { return sha256_hex(serialize_stored_source(source)); }

json::Result<StoredSource> parse_stored_source_json(std::string_view bytes) {
  return json::from_json<StoredSource>(bytes);
}

}  // namespace orvale::ingest

namespace orvale::ingest::json {
namespace {

constexpr std::string_view kTag = "kind";
constexpr std::array<std::string_view, 2> kVariants{"imessage", "import"};
constexpr std::string_view kExpecting = "internally tagged enum StoredSource";

// The tag is a variant identifier: a JSON string naming one of the variants.
Status read_tag(TextReader& rd, std::size_t& variant) {
  const auto c = rd.peek_ws();
  if (!c) return detail::eof_value(rd);
  if (*c != '"') return detail::err(rd.peek_invalid_type("variant identifier"));
  rd.eat();
  auto name = rd.parse_str();
  if (!name) return detail::err(name.error());
  for (std::size_t i = 0; i < kVariants.size(); ++i) {
    if (kVariants[i] == *name) {
      variant = i;
      return {};
    }
  }
  return detail::err(rd.fix(unknown_variant(*name, kVariants.data(), kVariants.size())));
}

bool views(std::string_view outer, std::string_view inner) {
  return inner.data() >= outer.data() && inner.data() < outer.data() + outer.size();
}

// Takes `kind` out wherever it stands and buffers every other member as it comes.
Status read_members(TextReader& rd, ContentTree& tree, ContentNode& rest, std::optional<std::size_t>& variant) {
  std::vector<ContentNode> members;
  bool first = true;
  for (;;) {
    auto more = rd.has_next_key(first);
    if (!more) return detail::err(more.error());
    if (!*more) break;
    rd.eat();
    auto key = rd.parse_str();
    if (!key) return detail::err(key.error());
    if (*key == kTag) {
      if (variant) return detail::err(duplicate_field(kTag));
      if (auto s = rd.parse_object_colon(); !s) return s;
      std::size_t index = 0;
      if (auto s = read_tag(rd, index); !s) return s;
      variant = index;
      continue;
    }
    ContentNode k;
    k.kind = ContentNode::Kind::String;
    const std::string_view kept = views(rd.input(), *key) ? *key : tree.keep(*key);
    k.text = kept.data();
    k.size = static_cast<std::uint32_t>(kept.size());
    if (auto s = rd.parse_object_colon(); !s) return s;
    auto value = tree.parse_value(rd);
    if (!value) return detail::err(value.error());
    members.push_back(k);
    members.push_back(*value);
  }
  if (!variant) return detail::err(missing_field(kTag));
  rest.kind = ContentNode::Kind::Object;
  rest.size = static_cast<std::uint32_t>(members.size() / 2);
  rest.first = tree.store(members, members.size());
  return {};
}

// The array form: the tag, then the variant's members in order, buffered.
Status read_elements(TextReader& rd, ContentTree& tree, ContentNode& rest, std::optional<std::size_t>& variant) {
  bool first = true;
  auto more = rd.has_next_element(first);
  if (!more) return detail::err(more.error());
  if (!*more) return detail::err(missing_field(kTag));
  std::size_t index = 0;
  if (auto s = read_tag(rd, index); !s) return s;
  variant = index;
  std::vector<ContentNode> elements;
  for (;;) {
    more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) break;
    auto value = tree.parse_value(rd);
    if (!value) return detail::err(value.error());
    elements.push_back(*value);
  }
  rest.kind = ContentNode::Kind::Array;
  rest.size = static_cast<std::uint32_t>(elements.size());
  rest.first = tree.store(elements, elements.size());
  return {};
}

}  // namespace

Status StoredSourceCodec::read(TextReader& rd, StoredSource& out) {
  const auto c = rd.peek_ws();
  if (!c) return detail::eof_value(rd);
  if (*c != '{' && *c != '[') return detail::err(rd.peek_invalid_type(kExpecting));
  const bool object = *c == '{';
  if (auto s = rd.enter(); !s) return s;
  rd.eat();
  ContentTree tree;
  ContentNode rest;
  std::optional<std::size_t> variant;
  Status ret = object ? read_members(rd, tree, rest, variant) : read_elements(rd, tree, rest, variant);
  rd.leave();
  const Status end = object ? rd.end_map() : rd.end_seq();
  if (!ret) return detail::err(rd.fix(ret.error()));
  if (!end) return end;
  // The variant's members are read from the buffer: these failures carry no position.
  if (*variant == 0) {
    StoredImessage v;
    if (auto s = RecordCodec<StoredImessage>::read(tree.ref(rest), v); !s) return s;
    out = std::move(v);
  } else {
    StoredImport v;
    if (auto s = RecordCodec<StoredImport>::read(tree.ref(rest), v); !s) return s;
    out = std::move(v);
  }
  return {};
}

void StoredSourceCodec::write(Writer& w, const StoredSource& source) {
  w.begin_object();
  w.key(kTag);
  w.string(kVariants[source.index()]);
  if (const auto* imessage = std::get_if<StoredImessage>(&source)) {
    RecordCodec<StoredImessage>::write_members(w, *imessage);
  } else {
    RecordCodec<StoredImport>::write_members(w, std::get<StoredImport>(source));
  }
  w.end_object();
}

}  // namespace orvale::ingest::json
