#include "orvale-ingest/sources/chat_download/service_readers.hpp"

#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/sources/chat_download/sms.hpp"

namespace orvale::ingest {

ChatDownloadReaders service_readers() {
  ChatDownloadReaders readers;
  readers.sms = [](std::string_view bytes) -> ChatResult<ChatDownload> { return read_sms_backup(bytes); };
  return readers;
}

}  // namespace orvale::ingest
