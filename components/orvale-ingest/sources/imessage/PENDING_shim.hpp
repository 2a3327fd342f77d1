#pragma once
// TEMPORARY stand-in for the attachment summary splitter another branch is building; removed when
// it lands on main.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvale::ingest {
struct AttachmentSummary {
  std::string mime;
  std::optional<std::string> display_name;
  std::optional<std::string> file_name;
};
std::vector<AttachmentSummary> split_attachment_summary(std::string_view column);
}  // namespace orvale::ingest
