#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// Repairs a text value of an exported record (a JSON string, a CSV cell):
//   1. UTF-8 that was read as Latin-1 (characters U+0080-U+00FF only above ASCII, whose code
//      points as bytes are valid UTF-8) is decoded again: "MÃ¼ller" gives "Müller";
//   2. text holding "<br", "</p>" or "</div>" (any case) is reduced with `html_to_plain_text`;
//   3. otherwise text holding "&amp;", "&lt;", "&#" or "&quot;" gets `decode_html_entities`.
// Never fails; an empty text gives an empty text.
std::string clean_text_value(std::string_view text);

}  // namespace orvale::ingest
