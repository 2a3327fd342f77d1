orvale_module(request DEPS base json model order redact text)
