orvale_module(sources/chat_download DEPS json model order text time zip)
