# The conversation model and its JSON forms.
orvale_module(model DEPS base crypto error json)
