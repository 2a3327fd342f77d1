#pragma once
#include <string>
#include <string_view>

// The one reduction of HTML to plain text, shared by every importer.
namespace orvale::ingest {

// Four passes, each over the whole output of the one before:
//   1. head, style and script elements go with their content, each up to its first closing tag
//      (names in any case, across lines);
//   2. every br tag and every closing p, div, h1-h6, li, tr, blockquote, section and article tag
//      becomes "\n\n";
//   3. every other tag goes, from "<" to the next ">" (a "<" with no ">" after it stays);
//   4. character references are decoded (`decode_html_entities`).
// White space is neither trimmed nor collapsed. Linear in the input's length; never fails.
std::string html_to_plain_text(std::string_view html);

// Replaces the character references lt, gt, amp, quot, apos, nbsp and the decimal and hexadecimal
// ones (an optional "+", at most 10 bytes between "&" and ";", a Unicode scalar value). Names are
// case-sensitive; anything else stays as written. One pass: "&amp;lt;" gives "&lt;".
std::string decode_html_entities(std::string_view text);

}  // namespace orvale::ingest
