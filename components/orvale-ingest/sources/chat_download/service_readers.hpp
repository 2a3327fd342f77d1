#pragma once
// The service readers that detection runs, as the import connects them. Declared apart from
// detection so that its functions can take these as their default.
namespace orvale::ingest {

struct ChatDownloadReaders;

// Every service reader built so far.
ChatDownloadReaders service_readers();

}  // namespace orvale::ingest
