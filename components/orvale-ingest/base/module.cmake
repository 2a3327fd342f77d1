# The small types every layer shares and the stop for defects; depends on nothing.
orvale_module(base)
