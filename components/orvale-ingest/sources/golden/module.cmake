orvale_module(sources/golden DEPS model sources/chat_download sources/email sources/imessage sources/whatsapp)
