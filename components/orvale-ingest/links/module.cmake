# Link previews: which shared links are previewed and how, and the preview texts of pages and oEmbed answers.
orvale_module(links DEPS crypto json redact text)
