orvale_module(timeline)
