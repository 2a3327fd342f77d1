#include "orvale-ingest/sources/whatsapp/export_members.hpp"

namespace orvale::ingest {

bool is_text_member_name(std::string_view name) noexcept {
  if (name.size() < 4) return false;
  const std::string_view tail = name.substr(name.size() - 4);
  constexpr std::string_view kTxt = ".txt";
  for (std::size_t i = 0; i < 4; ++i) {
    char c = tail[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kTxt[i]) return false;
  }
  return true;
}

}  // namespace orvale::ingest
