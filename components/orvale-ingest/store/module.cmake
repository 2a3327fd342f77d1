orvale_module(store DEPS crypto error json model order sqlite text LIBS OpenSSL::Crypto SQLite::SQLite3)
