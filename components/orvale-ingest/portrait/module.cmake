orvale_module(portrait DEPS json model text timeline)
