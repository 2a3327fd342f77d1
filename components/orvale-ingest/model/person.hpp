#pragma once
#include <optional>
#include <string>
#include <vector>

#include "orvale-ingest/json/tagged.hpp"

namespace orvale::ingest {

// An address under which a participant is known in its source, or the marker for the user.
struct Handle {
  enum class Type : std::uint8_t { me, raw };
  Type type = Type::me;
  std::string value;  // the address as the source gives it, for `raw`

  static Handle me() { return {}; }
  static Handle raw(std::string address) { return {Type::raw, std::move(address)}; }
  bool operator==(const Handle&) const = default;
};

// One participant of a conversation; messages name their sender by its place in the list.
struct Person {
  bool is_self = false;
  std::vector<Handle> handles;
  std::optional<std::string> name;
  bool context = false;  // present only as context, not as a person of the conversation
  bool operator==(const Person&) const = default;
};

void serialize_person(const Person& person, std::string& out);
void serialize_handle(const Handle& handle, std::string& out);
json::Result<Person> deserialize_person(std::string_view text);
json::Result<Handle> deserialize_handle(std::string_view text);

}  // namespace orvale::ingest

namespace orvale::ingest::json {

template <> struct AdjacentDef<Handle> {
  static constexpr std::string_view expecting = "adjacently tagged enum Handle";
  static constexpr std::string_view tag = "type";
  static constexpr std::string_view content = "value";
  static constexpr std::array names{std::string_view("me"), std::string_view("raw")};
  static std::size_t variant_of(const Handle& h) { return static_cast<std::size_t>(h.type); }
  static bool is_unit(std::size_t variant) { return variant == 0; }
  static std::string_view unit_expecting(std::size_t) { return "unit variant Handle::Me"; }
  static void make_unit(std::size_t, Handle& out) { out = Handle::me(); }
  template <class Source> static Status read_content(std::size_t, Source&& src, Handle& out) {
    out.type = Handle::Type::raw;
    return StringCodec::read(src, out.value);
  }
  static void write_content(Writer& w, const Handle& h) { w.string(h.value); }
};
template <> struct DefaultCodec<Handle> { using type = AdjacentCodec<Handle>; };

template <> struct RecordDef<Person> {
  static constexpr std::string_view expecting = "struct Person";
  static constexpr auto fields = std::tuple{
      field<&Person::is_self>("is_self"),
      field<&Person::handles>("handles"),
      field<&Person::name>("name"),  // always written, null when unset
      field<&Person::context>("context", kDefaulted | kOmitDefault),
  };
};

}  // namespace orvale::ingest::json
