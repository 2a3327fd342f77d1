orvale_module(search DEPS base model order text)
