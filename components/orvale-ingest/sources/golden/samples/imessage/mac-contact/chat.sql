-- A Mac's chat.db: Ann writes from a phone number (chat 10) and an e-mail address (chat 11); a group
-- chat (12) and a system item stay out of her conversation.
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
  is_audio_message INTEGER DEFAULT 0, date_edited INTEGER DEFAULT 0, date_retracted INTEGER DEFAULT 0);

INSERT INTO handle (ROWID, id) VALUES (1, '+15550100001'), (2, 'ann@example.com'), (3, '+15550100002');
INSERT INTO chat (ROWID, guid, style, display_name) VALUES
  (10, 'iMessage;-;+15550100001', 45, NULL),
  (11, 'iMessage;-;ann@example.com', 45, '   '),
  (12, 'iMessage;+;chat1234', 43, 'Trip');
INSERT INTO chat_handle_join (chat_id, handle_id) VALUES (10, 1), (11, 2), (12, 1), (12, 3);

-- Dates count from 2001-01-01: seconds in older rows, nanoseconds in newer ones.
INSERT INTO message (ROWID, guid, text, handle_id, date, is_from_me, item_type, associated_message_type,
  date_edited, date_retracted) VALUES
  (1, 'A1', 'Hi Ann', 1, 700000000, 1, 0, 0, 0, 0),
  (2, 'A2', '  Hello back  ', 1, 700000060000000000, 0, 0, 0, 0, 0),
  (3, 'A3', NULL, 1, 700000070, 0, 0, 2001, 0, 0),
  (4, 'A4', char(65532), 1, 700000100, 1, 0, 0, 0, 0),
  (5, 'A5', '', 1, 700000110, 1, 0, 0, 0, 0),
  (6, 'B1', 'Mail handle here', 2, 700000050, 0, 0, 0, 0, 0),
  (7, 'B2', 'edited one', 2, 700000200, 1, 0, 0, 700000300, 0),
  (8, 'B3', 'gone', 2, 700000250, 0, 0, 0, 0, 700000260),
  (9, 'S1', 'named the conversation', 1, 700000120, 1, 1, 0, 0, 0),
  (10, 'G1', 'group hello', 3, 700000130, 0, 0, 0, 0, 0);
INSERT INTO chat_message_join (chat_id, message_id, message_date) VALUES
  (10, 1, 0), (10, 2, 0), (10, 3, 0), (10, 4, 0), (10, 5, 0), (11, 6, 0), (11, 7, 0), (11, 8, 0), (10, 9, 0),
  (12, 10, 0);
INSERT INTO attachment (ROWID, guid, filename, uti, mime_type, transfer_name) VALUES
  (1, 'at-1', '~/Library/Messages/Attachments/aa/00/IMG_0001.JPG', 'public.jpeg', 'image/jpeg', 'IMG_0001.JPG');
INSERT INTO message_attachment_join (message_id, attachment_id) VALUES (4, 1);
