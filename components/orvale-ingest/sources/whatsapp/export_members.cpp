/*
 * Tells whether a member name ends in ".txt" in any ASCII letter case; names under four bytes
 * never match.
 */
#include "orvale-ingest/sources/whatsapp/export_members.hpp"

#include "orvale-ingest/text/ascii.hpp"

namespace orvale::ingest {

bool is_text_member_name(std::string_view name) {
  return name.size() >= 4 && lower_ascii(name.substr(name.size() - 4)) == ".txt";
}

}  // namespace orvale::ingest
