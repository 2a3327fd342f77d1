orvale_module(store DEPS crypto error json model order text LIBS OpenSSL::Crypto SQLite::SQLite3)
