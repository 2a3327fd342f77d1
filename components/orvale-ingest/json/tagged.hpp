#pragma once
// Adjacently tagged records: an object with a tag member naming the variant and a content member
// holding the variant's value, e.g. {"type":"raw","value":"+15551234567"}. Readers accept the two
// members in either order (content met first is buffered until the tag is known) and the array form
// [tag, content].
#include <optional>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {

// Specialize with:
//   expecting, tag, content (member names), names (variant names in declaration order);
//   static std::size_t variant_of(const T&);
//   static bool is_unit(std::size_t variant);            content may be left off, null when given
//   static std::string_view unit_expecting(std::size_t); such as "unit variant Handle::Me"
//   static void make_unit(std::size_t variant, T&);
//   static Status read_content(std::size_t variant, TextReader&, T&);   non-unit variants
//   static Status read_content(std::size_t variant, ContentRef, T&);
//   static void write_content(Writer&, const T&);
template <class T> struct AdjacentDef;

template <class T> struct AdjacentCodec {
  using value_type = T;
  using Def = AdjacentDef<T>;
  static constexpr NameChoice choice{Def::names.data(), Def::names.size()};

  static Status read(TextReader& rd, T& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{' && *c != '[') return detail::err(rd.peek_invalid_type(Def::expecting));
    const bool object = *c == '{';
    return detail::read_enclosed(rd, object, [&] { return object ? read_members(rd, out) : read_elements(rd, out); });
  }

  static Status read(ContentRef v, T& out) {
    if (v.kind() == ContentNode::Kind::Object) {
      std::optional<std::size_t> variant;
      std::optional<ContentRef> content;
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (v.key(i) == Def::tag) {
          if (variant) return detail::err(duplicate_field(Def::tag));
          std::size_t index = 0;
          if (auto s = choice.read(v.value(i), index); !s) return s;
          variant = index;
          if (content) {
            if (auto s = content_of(*variant, *content, out); !s) return s;
          }
        } else if (v.key(i) == Def::content) {
          if (content) return detail::err(duplicate_field(Def::content));
          content = v.value(i);
          if (variant) {
            if (auto s = content_of(*variant, *content, out); !s) return s;
          }
        }
      }
      return finish(variant, content.has_value(), out);
    }
    if (v.kind() == ContentNode::Kind::Array) {
      if (v.size() < 1) return detail::err(invalid_length(0, Def::expecting));
      std::size_t variant = 0;
      if (auto s = choice.read(v.element(0), variant); !s) return s;
      if (v.size() < 2) return detail::err(invalid_length(1, Def::expecting));
      if (auto s = content_of(variant, v.element(1), out); !s) return s;
      if (v.size() > 2) return detail::err(invalid_length(v.size(), expected_in_seq(2)));
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), Def::expecting));
  }

  static void write(Writer& w, const T& value) {
    const std::size_t variant = Def::variant_of(value);
    w.begin_object();
    w.key(Def::tag);
    w.string(Def::names[variant]);
    if (!Def::is_unit(variant)) {
      w.key(Def::content);
      Def::write_content(w, value);
    }
    w.end_object();
  }

 private:
  // A unit variant's content, where given, must be null.
  static Status unit_content(std::size_t variant, TextReader& rd) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != 'n') return detail::err(rd.peek_invalid_type(Def::unit_expecting(variant)));
    rd.eat();
    if (auto s = rd.parse_ident("ull"); !s) return s;
    return {};
  }

  static Status content_of(std::size_t variant, TextReader& rd, T& out) {
    if (!Def::is_unit(variant)) return Def::read_content(variant, rd, out);
    if (auto s = unit_content(variant, rd); !s) return detail::err(rd.fix(s.error()));
    Def::make_unit(variant, out);
    return {};
  }

  static Status content_of(std::size_t variant, ContentRef v, T& out) {
    if (!Def::is_unit(variant)) return Def::read_content(variant, v, out);
    if (!v.is_null()) return detail::err(invalid_type(v.unexpected(), Def::unit_expecting(variant)));
    Def::make_unit(variant, out);
    return {};
  }

  static Status finish(std::optional<std::size_t> variant, bool has_content, T& out) {
    if (!variant) return detail::err(missing_field(Def::tag));
    if (!has_content) {
      if (!Def::is_unit(*variant)) return detail::err(missing_field(Def::content));
      Def::make_unit(*variant, out);
    }
    return {};
  }

  static Status read_members(TextReader& rd, T& out) {
    bool first = true;
    std::optional<std::size_t> variant;
    bool has_content = false;
    ContentTree buffer;
    std::optional<ContentNode> buffered;  // content met before the tag
    for (;;) {
      auto next = rd.next_key(first);
      if (!next) return detail::err(next.error());
      if (!*next) break;
      const std::string_view key = **next;
      const bool is_tag = key == Def::tag;
      const bool is_content = key == Def::content;
      if (is_tag && variant) return detail::err(duplicate_field(Def::tag));
      if (is_content && has_content) return detail::err(duplicate_field(Def::content));
      if (auto s = rd.parse_object_colon(); !s) return s;
      if (is_tag) {
        std::size_t index = 0;
        if (auto s = choice.read(rd, index); !s) return s;
        variant = index;
        if (buffered) {
          if (auto s = content_of(*variant, buffer.ref(*buffered), out); !s) return s;
        }
      } else if (is_content) {
        has_content = true;
        if (variant) {
          if (auto s = content_of(*variant, rd, out); !s) return s;
        } else {
          auto node = buffer.parse_value(rd);
          if (!node) return detail::err(node.error());
          buffered = *node;
        }
      } else if (auto s = rd.ignore_value(); !s) {
        return s;
      }
    }
    return finish(variant, has_content, out);
  }

  static Status read_elements(TextReader& rd, T& out) {
    bool first = true;
    auto more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) return detail::err(invalid_length(0, Def::expecting));
    std::size_t variant = 0;
    if (auto s = choice.read(rd, variant); !s) return s;
    more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) return detail::err(invalid_length(1, Def::expecting));
    return content_of(variant, rd, out);
  }
};

}  // namespace orvale::ingest::json

namespace orvale::ingest::json {

// Internally tagged records: the tag member stands beside the variant's own members,
// e.g. {"kind":"import","conversation":{...}}. Writers put the tag first; readers take it out
// wherever it stands, buffer every other member, and read the variant from the buffer. The array
// form is [tag, members...].
//
// Specialize with:
//   expecting (such as "internally tagged enum StoredSource"), tag (member name), names;
//   static std::size_t variant_of(const T&);
//   static Status read_variant(std::size_t variant, ContentRef members, T&);  from the buffer
//   static void write_members(Writer&, const T&);
// Read from a buffered tree, only the object form is taken, and `members` still holds the tag: the
// variants' records skip it as a member they do not know.
template <class T> struct InternalDef;

template <class T> struct InternalCodec {
  using value_type = T;
  using Def = InternalDef<T>;

  static Status read(TextReader& rd, T& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{' && *c != '[') return detail::err(rd.peek_invalid_type(Def::expecting));
    const bool object = *c == '{';
    ContentTree tree;
    ContentNode rest;
    std::size_t variant = 0;
    const Status text = detail::read_enclosed(rd, object, [&] {
      return object ? read_members(rd, tree, rest, variant) : read_elements(rd, tree, rest, variant);
    });
    if (!text) return text;
    // Read from the buffer: these failures carry no position.
    return Def::read_variant(variant, tree.ref(rest), out);
  }

  static Status read(ContentRef v, T& out) {
    if (v.kind() != ContentNode::Kind::Object) return detail::err(invalid_type(v.unexpected(), Def::expecting));
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (v.key(i) != Def::tag) continue;
      const ContentRef tag = v.value(i);
      if (tag.kind() != ContentNode::Kind::String) return detail::err(invalid_type(tag.unexpected(), "variant identifier"));
      for (std::size_t n = 0; n < Def::names.size(); ++n) {
        if (Def::names[n] == tag.text()) return Def::read_variant(n, v, out);
      }
      return detail::err(unknown_variant(tag.text(), Def::names.data(), Def::names.size()));
    }
    return detail::err(missing_field(Def::tag));
  }

  static void write(Writer& w, const T& value) {
    w.begin_object();
    w.key(Def::tag);
    w.string(Def::names[Def::variant_of(value)]);
    Def::write_members(w, value);
    w.end_object();
  }

 private:
  // The tag is a variant identifier: a JSON string naming one of the variants.
  static Status read_tag(TextReader& rd, std::size_t& variant) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '"') return detail::err(rd.peek_invalid_type("variant identifier"));
    rd.eat();
    auto name = rd.parse_str();
    if (!name) return detail::err(name.error());
    for (std::size_t i = 0; i < Def::names.size(); ++i) {
      if (Def::names[i] == *name) {
        variant = i;
        return {};
      }
    }
    return detail::err(rd.fix(unknown_variant(*name, Def::names.data(), Def::names.size())));
  }

  static Status read_members(TextReader& rd, ContentTree& tree, ContentNode& rest, std::size_t& variant) {
    std::vector<ContentNode> members;
    bool first = true;
    bool tagged = false;
    for (;;) {
      auto next = rd.next_key(first);
      if (!next) return detail::err(next.error());
      if (!*next) break;
      const std::string_view key = **next;
      if (key == Def::tag) {
        if (tagged) return detail::err(duplicate_field(Def::tag));
        if (auto s = rd.parse_object_colon(); !s) return s;
        if (auto s = read_tag(rd, variant); !s) return s;
        tagged = true;
        continue;
      }
      const ContentNode k = tree.string_node(rd, key);
      if (auto s = rd.parse_object_colon(); !s) return s;
      auto value = tree.parse_value(rd);
      if (!value) return detail::err(value.error());
      members.push_back(k);
      members.push_back(*value);
    }
    if (!tagged) return detail::err(missing_field(Def::tag));
    rest.kind = ContentNode::Kind::Object;
    rest.size = static_cast<std::uint32_t>(members.size() / 2);
    rest.first = tree.store(members, members.size());
    return {};
  }

  static Status read_elements(TextReader& rd, ContentTree& tree, ContentNode& rest, std::size_t& variant) {
    bool first = true;
    auto more = rd.has_next_element(first);
    if (!more) return detail::err(more.error());
    if (!*more) return detail::err(missing_field(Def::tag));
    if (auto s = read_tag(rd, variant); !s) return s;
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
};

}  // namespace orvale::ingest::json
