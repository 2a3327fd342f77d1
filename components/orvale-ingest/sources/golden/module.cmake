orvale_module(sources/golden DEPS model sources/whatsapp)
