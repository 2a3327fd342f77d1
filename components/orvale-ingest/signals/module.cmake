# Sentences of a message and the word-list categories they carry.
orvale_module(signals DEPS json text timeline)
