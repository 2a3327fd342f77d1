orvale_module(request DEPS base model order redact text)
