#pragma once
// Android SMS backups ("SMS Backup & Restore"): one XML file of `sms` and `mms` elements whose data
// sits in attributes, read by the tag scanner into one thread per set of correspondents. The
// user's own messages have the sender "me", which the detection gives as the self id.
#include <span>
#include <string>
#include <string_view>

#include "orvale-ingest/sources/chat_download/records.hpp"
#include "orvale-ingest/sources/chat_download/sms_scanner.hpp"

namespace orvale::ingest {

// The threads (keyed by their sorted addresses joined with ",") and the contact names of a backup.
// Never fails: elements that break a rule are skipped, and a file cut off or left open in a
// comment gives what came before.
ChatDownload read_sms_backup(std::string_view bytes);

// Trimmed; an address holding "@" lower-cased; else its last ten ASCII digits (all of them when
// fewer), or the lower-cased text when it has none.
std::string normalize_sms_address(std::string_view address);

// Records the names of the element's first "contact_name" ("null" counting as none) for its
// addresses: the whole value for one address, else the pieces cut at ", " when there is one per
// address. A later name of an address replaces the earlier one.
void record_sms_contact_names(NameTable& names, std::span<const std::string> addresses, const SmsElement& element);

}  // namespace orvale::ingest
