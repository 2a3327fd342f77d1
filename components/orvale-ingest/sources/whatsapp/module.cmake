orvale_module(sources/whatsapp DEPS base crypto error model order text time zip)
