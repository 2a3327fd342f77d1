orvale_module(sources/email DEPS order text)
