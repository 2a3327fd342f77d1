#pragma once
#include <string>
#include <string_view>

namespace orvale::ingest {

// The text of an HTML body as mail bodies need it: tags go, p, br, li, tr, h1-h3, div and
// blockquote tags (opening or closing) each give one line feed, head, style and script elements go
// with their content, and only &nbsp; (as a plain space), &lt;, &gt;, &quot;, &#39; and &amp; are
// decoded, in that order. A "<" without a ">" after it, or an unclosed head, style or script
// element, drops the rest. Not trimmed; linear in the input's length.
std::string mime_html_to_text(std::string_view html);

}  // namespace orvale::ingest
