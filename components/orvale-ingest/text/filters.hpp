#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Selection rules that several readers apply to lists of names, lines or bytes. Each is
// one pass, keeps its input's order and changes lists in place.
namespace orvale::ingest {

// Drops every name equal to `excluded` and every repeat of a name kept before (exact bytes).
void other_distinct_names(std::vector<std::string>& names, std::string_view excluded);

// Keeps the candidates that occur in every one of `lists` (all of them when there is no list, none
// when one list is empty).
void names_in_every_list(std::vector<std::string>& candidates, const std::vector<std::vector<std::string>>& lists);

// Keeps the member paths whose last "/" component is exactly "channel.json".
void channel_json_members(std::vector<std::string>& members);

// Keeps the lines that are empty or do not start with ">" (a line with spaces before its ">" stays).
void drop_quoted_lines(std::vector<std::string>& lines);

// The pieces between the separators, empty pieces left out: "/a//b/" at "/" gives "a", "b".
std::vector<std::string_view> non_empty_pieces(std::string_view text, char separator);

// The bytes without 0x09, 0x0A, 0x0C, 0x0D and 0x20 (0x0B stays).
std::string strip_ascii_white_space(std::string_view bytes);

// Each piece trimmed of White_Space at both ends; pieces that become empty are dropped.
void trimmed_non_empty(std::vector<std::string>& pieces);

// The value (0-15) of every hexadecimal digit byte, other bytes skipped.
std::vector<std::uint8_t> hex_digit_values(std::string_view bytes);

// One byte per character, the low 8 bits of its code point; repairs text decoded in the wrong
// character set when the result is read as UTF-8.
std::string chars_to_low_bytes(std::string_view text);

}  // namespace orvale::ingest
