orvale_module(sources/email DEPS crypto error model order text time)
