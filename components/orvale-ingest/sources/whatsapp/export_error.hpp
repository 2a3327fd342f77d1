#pragma once
// The causes that the WhatsApp export reader gives itself, as I/O errors beside the system's.
#include <system_error>

namespace orvale::ingest {

enum class ExportFault {
  no_chat_text_in_folder = 1,
  no_chat_text_in_export,
  not_a_zip,
  unreadable_chat_text,
  short_entry,
  not_a_regular_file,
};

const std::error_category& export_fault_category() noexcept;
std::error_code make_error_code(ExportFault fault) noexcept;

}  // namespace orvale::ingest

template <> struct std::is_error_code_enum<orvale::ingest::ExportFault> : std::true_type {};
