# Hashes, keyed digests, the cipher and random bytes over OpenSSL.
orvale_module(crypto DEPS base text LIBS OpenSSL::Crypto)
