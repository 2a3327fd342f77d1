# The JSON reader, writer, generic value and the record codec.
orvale_module(json DEPS base text LIBS fmt::fmt)
