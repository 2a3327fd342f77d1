orvale_module(sources/journal DEPS json model text)
