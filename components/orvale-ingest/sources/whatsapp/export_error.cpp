/*
 * Gives ExportFault values their own error category, so a fault converts to a std::error_code that
 * names "whatsapp export" and carries a readable message. make_error_code pairs a fault with the
 * one shared category object.
 */
#include "orvale-ingest/sources/whatsapp/export_error.hpp"

#include <string>

namespace orvale::ingest {
namespace {

class ExportFaultCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "whatsapp export"; }
  std::string message(int code) const override {
    switch (static_cast<ExportFault>(code)) {
      case ExportFault::no_chat_text_in_folder: return "no chat text in the folder";
      case ExportFault::no_chat_text_in_export: return "no chat text in the export";
      case ExportFault::not_a_zip: return "not a zip";
      case ExportFault::unreadable_chat_text: return "unreadable chat text";
      case ExportFault::short_entry: return "short entry";
      case ExportFault::not_a_regular_file: return "not a regular file";
    }
    // Reached for any integer that is no enumerator, such as 0 or 7.
    return "unknown export fault";
  }
};

}  // namespace

const std::error_category& export_fault_category() noexcept {
  // Built once, on the first call; error categories compare by address, so every code must share
  // this object.
  static const ExportFaultCategory category;
  return category;
}

std::error_code make_error_code(ExportFault fault) noexcept {
  return {static_cast<int>(fault), export_fault_category()};
}

}  // namespace orvale::ingest
