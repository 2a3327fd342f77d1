-- The phone's own Address Book (the iPhone layout): Bo, with his number spaced as he gave it.
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT, Middle TEXT, Organization TEXT);
CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER, identifier INTEGER,
  label INTEGER, value TEXT);
INSERT INTO ABPerson (ROWID, First, Last) VALUES (5, 'Bo', 'Chen');
INSERT INTO ABMultiValue (record_id, property, value) VALUES (5, 3, '+44 7700 900123');
