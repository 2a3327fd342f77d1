orvale_module(sources/recording DEPS model)
