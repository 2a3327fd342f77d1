#include "orvale-ingest/json/value.hpp"

#include <algorithm>
#include <charconv>

#include "orvale-ingest/json/codec.hpp"

namespace orvale::ingest::json {

const JsonValue* JsonValue::find(std::string_view key) const noexcept {
  const Object* o = as_object();
  if (!o) return nullptr;
  auto it = std::lower_bound(o->begin(), o->end(), key, [](const auto& m, std::string_view k) { return m.first < k; });
  if (it == o->end() || it->first != key) return nullptr;
  return &it->second;
}

JsonValue to_json_value(ContentRef v) {
  switch (v.kind()) {
    case ContentNode::Kind::Null: return {};
    case ContentNode::Kind::True: return JsonValue::boolean(true);
    case ContentNode::Kind::False: return JsonValue::boolean(false);
    case ContentNode::Kind::PosInt:
    case ContentNode::Kind::NegInt:
    case ContentNode::Kind::Float: {
      JsonNumber n;
      n.text = std::string(v.text());
      const char* b = n.text.data();
      const char* e = b + n.text.size();
      if (v.kind() == ContentNode::Kind::PosInt) {
        n.kind = Number::Kind::PosInt;
        std::from_chars(b, e, n.u);
        n.f = static_cast<double>(n.u);
      } else if (v.kind() == ContentNode::Kind::NegInt) {
        n.kind = Number::Kind::NegInt;
        std::from_chars(b, e, n.i);
        n.f = static_cast<double>(n.i);
      } else {
        n.kind = Number::Kind::Float;
        n.f = parse_double(n.text);
      }
      return JsonValue::number(std::move(n));
    }
    case ContentNode::Kind::String: return JsonValue::string(std::string(v.text()));
    case ContentNode::Kind::Array: {
      JsonValue::Array a;
      a.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) a.push_back(to_json_value(v.element(i)));
      return JsonValue::array(std::move(a));
    }
    case ContentNode::Kind::Object: {
      JsonValue::Object o;
      o.reserve(v.size());
      for (std::size_t i = 0; i < v.size(); ++i) o.emplace_back(std::string(v.key(i)), to_json_value(v.value(i)));
      std::stable_sort(o.begin(), o.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      // A repeated key keeps its last value: of each run of equal keys keep the last member.
      JsonValue::Object unique;
      unique.reserve(o.size());
      for (std::size_t i = 0; i < o.size(); ++i) {
        if (i + 1 < o.size() && o[i + 1].first == o[i].first) continue;
        unique.push_back(std::move(o[i]));
      }
      return JsonValue::object(std::move(unique));
    }
  }
  return {};
}

Result<JsonValue> parse_json_value_bytes(std::string_view bytes) {
  TextReader rd(bytes);
  ContentTree tree;
  auto root = tree.parse_value(rd);
  if (!root) return std::unexpected(root.error());
  if (auto s = rd.end(); !s) return std::unexpected(s.error());
  return to_json_value(tree.ref(*root));
}

Result<JsonValue> parse_json_value_text(std::string_view text) { return parse_json_value_bytes(text); }

Result<std::vector<std::string>> parse_json_string_list(std::string_view text) {
  return read_document<SeqCodec<StringCodec>>(text);
}

}  // namespace orvale::ingest::json
