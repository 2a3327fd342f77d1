orvale_module(redact DEPS text)
