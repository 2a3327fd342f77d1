orvale_module(sources/document DEPS text)
