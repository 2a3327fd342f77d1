orvale_module(sources/merge DEPS error model order time)
