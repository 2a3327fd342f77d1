// Feeds arbitrary bytes to the zip walk of a WhatsApp export, as a file in memory. It fails only
// with an `Io` error naming the path; otherwise the members map holds only plain names of members
// that exist, and the chat text is within its cut.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz_check.hpp"
#include "orvale-ingest/sources/whatsapp/whatsapp.hpp"

using namespace orvale::ingest;
using orvale::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = ::memfd_create("export.zip", MFD_CLOEXEC);
  check(fd >= 0);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = ::write(fd, data + done, size - done);
    check(n > 0);
    done += static_cast<std::size_t>(n);
  }
  check(::lseek(fd, 0, SEEK_SET) == 0);
  orvale::ingest::zip::File file(::fdopen(fd, "rb"));
  check(file != nullptr);
  const std::filesystem::path path = "export.zip";
  const auto result = read_whatsapp_zip(std::move(file), path);
  if (!result) {
    const auto* io = result.error().get_if<IngestError::Io>();
    check(io != nullptr && io->path == path);
    return 0;
  }
  check(result->text.size() <= kMaxZipChatTextBytes);
  for (const auto& [name, member] : result->members) {
    check(plain_entry_name(name) == name);
    check(!name.starts_with("._"));
  }
  return 0;
}
