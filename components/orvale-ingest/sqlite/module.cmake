# The one read-only SQLite opener with the defensive settings, its row reader and the VACUUM INTO snapshot.
orvale_module(sqlite DEPS error text LIBS SQLite::SQLite3)
