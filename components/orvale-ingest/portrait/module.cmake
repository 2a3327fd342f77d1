orvale_module(portrait DEPS json model signals text timeline)
