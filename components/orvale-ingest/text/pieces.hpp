#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {

// The pieces between the separators, empty pieces left out: "/a//b/" at "/" gives "a", "b".
std::vector<std::string_view> non_empty_pieces(std::string_view text, char separator);

// Each piece trimmed of White_Space at both ends; pieces that become empty are dropped.
void trimmed_non_empty(std::vector<std::string>& pieces);

}  // namespace orvale::ingest
