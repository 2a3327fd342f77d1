# The one error type of the core and its display texts.
orvale_module(error DEPS text LIBS fmt::fmt)
