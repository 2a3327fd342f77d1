# The comparison rules of every ordering, and the orders of model records.
orvale_module(order DEPS base model)
