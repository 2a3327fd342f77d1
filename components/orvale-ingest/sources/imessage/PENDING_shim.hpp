#pragma once
// TEMPORARY stand-ins for routines other branches are building; removed when they land on main.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {
std::string normalize_text(std::string_view text);
std::string handle_key(std::string_view address, std::string_view region);
bool is_image_file_name(std::string_view name);
bool is_audio_file_name(std::string_view name);
struct AttachmentSummary {
  std::string mime;
  std::optional<std::string> display_name;
  std::optional<std::string> file_name;
};
std::vector<AttachmentSummary> split_attachment_summary(std::string_view column);
}  // namespace orvale::ingest
