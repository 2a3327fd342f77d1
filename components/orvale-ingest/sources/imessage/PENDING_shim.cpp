#include "orvale-ingest/sources/imessage/PENDING_shim.hpp"

#include <algorithm>

#include "orvale-ingest/sources/imessage/white_space.hpp"

namespace orvale::ingest {
std::string normalize_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text.substr(i, 3) == "\xEF\xBF\xBC" || text.substr(i, 3) == "\xE2\x80\x8E") {
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}
std::string handle_key(std::string_view address, std::string_view) {
  std::string a(imessage::trim_white_space(address));
  if (a.find('@') != std::string::npos) {
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::tolower(c); });
    return "mailto:" + a;
  }
  std::string digits;
  for (char c : a) if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.') digits += c;
  std::string d = digits.starts_with('+') ? digits.substr(1) : digits;
  if (d.size() >= 7 && d.size() <= 15 && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return "tel:" + (digits.starts_with('+') ? digits : "+1" + digits);
  return "name:" + a;
}
static bool ext_in(std::string_view name, std::initializer_list<std::string_view> list) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string e(imessage::trim_white_space(name.substr(dot + 1)));
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return std::tolower(c); });
  return !e.empty() && std::find(list.begin(), list.end(), e) != list.end();
}
bool is_image_file_name(std::string_view n) { return ext_in(n, {"jpg", "jpeg", "png", "gif", "webp", "heic", "heif", "tif", "tiff", "bmp"}); }
bool is_audio_file_name(std::string_view n) { return ext_in(n, {"opus", "flac", "caf", "ogg", "oga", "m4a", "aac", "mp3", "amr", "awb", "3ga", "wav"}); }
std::vector<AttachmentSummary> split_attachment_summary(std::string_view column) {
  std::vector<AttachmentSummary> out;
  std::size_t start = 0;
  for (;;) {
    auto end = column.find('\x1e', start);
    auto rec = column.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    AttachmentSummary s;
    auto a = rec.find('\x1f');
    s.mime = std::string(rec.substr(0, a));
    if (a != std::string_view::npos) {
      auto b = rec.find('\x1f', a + 1);
      s.display_name = std::string(rec.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
      if (b != std::string_view::npos) s.file_name = std::string(rec.substr(b + 1));
    }
    out.push_back(std::move(s));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}
}  // namespace orvale::ingest
