#pragma once
// Records: every record gets its JSON writer and its readers (from text and from a buffered tree)
// from one field table, `RecordDef<R>`. No record has a hand-written reader.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "orvale-ingest/base/boxed.hpp"
#include "orvale-ingest/json/codec_protocol.hpp"

namespace orvale::ingest::json {

enum FieldFlags : unsigned {
  kDefaulted = 1u,    // may be missing from an object and left off the end of the array form
  kOmitDefault = 2u,  // left out when written while none, empty or false
};

namespace detail {
template <class C, class T> T member_type_of(T C::*);
template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsOptional<Boxed<T>> : std::true_type {};

template <class T> bool is_default_value(const T& v) {
  if constexpr (IsOptional<T>::value) {
    return !v.has_value();
  } else if constexpr (std::is_same_v<T, bool>) {
    return !v;
  } else if constexpr (requires { v.empty(); }) {
    return v.empty();
  } else {
    return false;
  }
}
}  // namespace detail

template <auto Member, class Codec> struct Field {
  using member_type = decltype(detail::member_type_of(Member));
  using codec = Codec;
  static constexpr auto member = Member;
  std::string_view key;
  unsigned flags = 0;

  constexpr bool defaulted() const { return (flags & kDefaulted) != 0; }
  // Missing from an object: an error unless the field is optional or defaulted.
  constexpr bool required_in_object() const { return !defaulted() && !detail::IsOptional<member_type>::value; }
};

template <auto Member, class Codec = codec_of<decltype(detail::member_type_of(Member))>>
constexpr Field<Member, Codec> field(std::string_view key, unsigned flags = 0) {
  return {key, flags};
}

// Specialize with `expecting` (such as "struct Message") and `fields`, a tuple of `field<...>(...)`
// in declaration order. `static constexpr bool deny_unknown = true;` refuses members that name no
// field instead of skipping them; `objects_only = true` refuses the array form, where a list would
// otherwise be taken for the record's fields.
template <class R> struct RecordDef;

template <class R>
concept Record = requires { RecordDef<R>::fields; };

template <class R> struct RecordCodec {
  using value_type = R;
  using Def = RecordDef<R>;
  static constexpr std::size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Def::fields)>>;
  static_assert(N <= 32, "field bitmask");
  static constexpr bool kDenyUnknown = [] {
    if constexpr (requires { Def::deny_unknown; }) {
      return Def::deny_unknown;
    } else {
      return false;
    }
  }();
  static constexpr bool kObjectsOnly = [] {
    if constexpr (requires { Def::objects_only; }) {
      return Def::objects_only;
    } else {
      return false;
    }
  }();

  static std::string length_expectation() {
    return fmt::format("{} with {} element{}", Def::expecting, N, N == 1 ? "" : "s");
  }

  static Status read(TextReader& rd, R& out) {
    const auto c = rd.peek_ws();
    if (!c) return detail::eof_value(rd);
    if (*c != '{' && (kObjectsOnly || *c != '[')) return detail::err(rd.peek_invalid_type(Def::expecting));
    const bool object = *c == '{';
    return detail::read_enclosed(rd, object, [&] { return object ? read_members(rd, out) : read_elements(rd, out); });
  }

  static Status read(ContentRef v, R& out) {
    if (v.kind() == ContentNode::Kind::Object) {
      std::uint32_t seen = 0;
      for (std::size_t i = 0; i < v.size(); ++i) {
        const int idx = find(v.key(i));
        if (idx < 0) {
          if constexpr (kDenyUnknown) return detail::err(unknown_field(v.key(i), kKeys.data(), N));
          continue;
        }
        if (seen & (1u << idx)) return detail::err(duplicate_field(v.key(i)));
        seen |= 1u << idx;
        ContentRef value = v.value(i);
        if (auto s = read_field(static_cast<std::size_t>(idx), value, out); !s) return s;
      }
      return check_missing(seen);
    }
    if (v.kind() == ContentNode::Kind::Array && !kObjectsOnly) {
      for (std::size_t i = 0; i < N; ++i) {
        if (i >= v.size()) {
          if (defaulted(i)) continue;
          return detail::err(invalid_length(i, length_expectation()));
        }
        ContentRef element = v.element(i);
        if (auto s = read_field(i, element, out); !s) return s;
      }
      if (v.size() > N) return detail::err(invalid_length(v.size(), expected_in_seq(N)));
      return {};
    }
    return detail::err(invalid_type(v.unexpected(), Def::expecting));
  }

  static void write(Writer& w, const R& r) {
    w.begin_object();
    write_members(w, r);
    w.end_object();
  }
  // The members alone, into an object the caller opened (a tagged record writes its tag first).
  static void write_members(Writer& w, const R& r) { write_fields(w, r, std::make_index_sequence<N>{}); }

  // Reads the members of an object whose '{' was eaten, up to (not including) its '}'.
  static Status read_members(TextReader& rd, R& out) {
    bool first = true;
    std::uint32_t seen = 0;
    for (;;) {
      auto next = rd.next_key(first);
      if (!next) return detail::err(next.error());
      if (!*next) break;
      const std::string_view key = **next;
      const int idx = find(key);
      if (idx >= 0 && (seen & (1u << idx))) return detail::err(duplicate_field(key));
      if (auto s = rd.parse_object_colon(); !s) return s;
      if (idx < 0) {
        if constexpr (kDenyUnknown) return detail::err(rd.fix(unknown_field(key, kKeys.data(), N)));
        if (auto s = rd.ignore_value(); !s) return s;
        continue;
      }
      seen |= 1u << idx;
      if (auto s = read_field(static_cast<std::size_t>(idx), rd, out); !s) return s;
    }
    return check_missing(seen);
  }

  // Reads the elements of an array form whose '[' was eaten, up to (not including) its ']'.
  static Status read_elements(TextReader& rd, R& out) {
    bool first = true;
    for (std::size_t i = 0; i < N; ++i) {
      auto more = rd.has_next_element(first);
      if (!more) return detail::err(more.error());
      if (!*more) {
        if (defaulted(i)) continue;
        return detail::err(invalid_length(i, length_expectation()));
      }
      if (auto s = read_field(i, rd, out); !s) return s;
    }
    return {};
  }

 private:
  template <std::size_t I> static constexpr const auto& field_at() { return std::get<I>(Def::fields); }

  // The field table by position: keys, flags and readers, built once from `Def::fields`.
  template <std::size_t... I> static constexpr auto keys_of(std::index_sequence<I...>) {
    return std::array<std::string_view, N>{field_at<I>().key...};
  }
  template <std::size_t... I> static constexpr auto defaulted_of(std::index_sequence<I...>) {
    return std::array<bool, N>{field_at<I>().defaulted()...};
  }
  template <std::size_t... I> static constexpr auto required_of(std::index_sequence<I...>) {
    return std::array<bool, N>{field_at<I>().required_in_object()...};
  }
  template <class Source> using Reader = Status (*)(Source&, R&);
  template <class Source, std::size_t... I> static constexpr auto readers_of(std::index_sequence<I...>) {
    return std::array<Reader<Source>, N>{&read_one<I, Source>...};
  }
  static constexpr std::array<std::string_view, N> kKeys = keys_of(std::make_index_sequence<N>{});
  static constexpr std::array<bool, N> kDefaulted = defaulted_of(std::make_index_sequence<N>{});
  static constexpr std::array<bool, N> kRequired = required_of(std::make_index_sequence<N>{});
  template <class Source> static constexpr std::array<Reader<Source>, N> kReaders =
      readers_of<Source>(std::make_index_sequence<N>{});

  static int find(std::string_view key) {
    for (std::size_t i = 0; i < N; ++i) {
      if (kKeys[i] == key) return static_cast<int>(i);
    }
    return -1;
  }

  static bool defaulted(std::size_t i) { return kDefaulted[i]; }

  static Status check_missing(std::uint32_t seen) {
    for (std::size_t i = 0; i < N; ++i) {
      if (kRequired[i] && !(seen & (1u << i))) return detail::err(missing_field(kKeys[i]));
    }
    return {};
  }

  template <class Source> static Status read_field(std::size_t i, Source& src, R& out) {
    return kReaders<Source>[i](src, out);
  }
  template <std::size_t I, class Source> static Status read_one(Source& src, R& out) {
    using F = std::remove_cvref_t<decltype(field_at<I>())>;
    return F::codec::read(src, out.*(F::member));
  }

  template <std::size_t... I> static void write_fields(Writer& w, const R& r, std::index_sequence<I...>) {
    (write_one<I>(w, r), ...);
  }
  template <std::size_t I> static void write_one(Writer& w, const R& r) {
    using F = std::remove_cvref_t<decltype(field_at<I>())>;
    const auto& f = field_at<I>();
    const auto& value = r.*(F::member);
    if ((f.flags & kOmitDefault) && detail::is_default_value(value)) return;
    w.key(f.key);
    F::codec::write(w, value);
  }
};

template <Record R> struct DefaultCodec<R> { using type = RecordCodec<R>; };

}  // namespace orvale::ingest::json
