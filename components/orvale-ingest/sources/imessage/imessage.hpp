#pragma once
// Apple Messages, as the rest of the system reads it: the surface of this source. The other headers
// of this folder are its inside.
//
// Open: the Mac's databases (`messages_db_path`, `default_address_book_databases`) through
// `load_messages_index`, or an iPhone backup (`list_backups`, `read_backup`) through
// `open_backup_messages`; each piece of work takes its own copy with `reopen_messages_source`.
// List: the opened `MessagesSource` holds the handles, people and chats.
// Read a conversation: `read_imessage_conversation` for the chats a `ConversationRef` stands for;
// its pictures and videos with `read_media_attachments` and `messages_media_counts`.
// Overview of the whole database: `messages_dashboard` and the other statistics of stats.hpp.
#include "orvale-ingest/sources/imessage/attachments.hpp"
#include "orvale-ingest/sources/imessage/backup.hpp"
#include "orvale-ingest/sources/imessage/conversation.hpp"
#include "orvale-ingest/sources/imessage/index.hpp"
#include "orvale-ingest/sources/imessage/locations.hpp"
#include "orvale-ingest/sources/imessage/messages_source.hpp"
#include "orvale-ingest/sources/imessage/stats.hpp"
