orvale_module(request DEPS model order redact text)
