orvale_module(redact)
