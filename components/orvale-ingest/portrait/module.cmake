orvale_module(portrait DEPS model)
