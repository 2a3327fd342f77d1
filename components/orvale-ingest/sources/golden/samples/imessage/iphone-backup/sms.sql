-- The sms.db of an older iPhone backup (no edit columns): Bo's one-to-one chat with a voice message
-- and a tapback of the user's.
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL, country TEXT,
  service TEXT NOT NULL DEFAULT 'iMessage', uncanonicalized_id TEXT);
CREATE TABLE chat (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, style INTEGER,
  state INTEGER, chat_identifier TEXT, service_name TEXT, display_name TEXT);
CREATE TABLE chat_handle_join (chat_id INTEGER, handle_id INTEGER, UNIQUE(chat_id, handle_id));
CREATE TABLE chat_message_join (chat_id INTEGER, message_id INTEGER, message_date INTEGER DEFAULT 0,
  PRIMARY KEY (chat_id, message_id));
CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, filename TEXT,
  uti TEXT, mime_type TEXT, transfer_name TEXT, total_bytes INTEGER DEFAULT 0);
CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER, UNIQUE(message_id, attachment_id));
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL, text TEXT,
  handle_id INTEGER DEFAULT 0, service TEXT, attributedBody BLOB, date INTEGER, date_read INTEGER,
  is_from_me INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0, item_type INTEGER DEFAULT 0,
  associated_message_guid TEXT DEFAULT NULL, associated_message_type INTEGER DEFAULT 0,
  is_audio_message INTEGER DEFAULT 0);

INSERT INTO handle (ROWID, id) VALUES (1, '+447700900123');
INSERT INTO chat (ROWID, guid, style) VALUES (1, 'iMessage;-;+447700900123', 45);
INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (1, 1);
INSERT INTO message (ROWID, guid, text, handle_id, date, is_from_me, associated_message_type, is_audio_message) VALUES
  (1, 'P1', 'Morning!', 1, 750000000123456789, 0, 0, 0),
  (2, 'P2', 'Caf' || char(233) || ' ' || char(9749), 1, 750000030000000000, 1, 0, 0),
  (3, 'P3', char(65532), 1, 750000060, 0, 0, 1),
  (4, 'P4', 'See you', 1, 750000090000000000, 1, 0, 0),
  (5, 'P5', NULL, 1, 750000095000000000, 1, 2000, 0);
INSERT INTO chat_message_join (chat_id, message_id) VALUES (1, 1), (1, 2), (1, 3), (1, 4), (1, 5);
INSERT INTO attachment (ROWID, guid, filename, uti, mime_type, transfer_name) VALUES
  (1, 'at-1', '~/Library/SMS/Attachments/0a/10/Audio Message.caf', 'com.apple.coreaudio-format', 'audio/x-caf',
   'Audio Message.caf');
INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (3, 1);
