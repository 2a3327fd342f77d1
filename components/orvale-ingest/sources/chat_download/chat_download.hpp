#pragma once
// Chat-service data downloads: opening the container, recognising the service, reading Messenger,
// Instagram, Telegram, Snapchat, Slack and Teams, finishing the result and building the confirmed
// conversations.
// Every source reader has the same shape: open (`open_chat_download`, `list_chat_download_folder`),
// list (the `ChatDownloadImport`'s threads), read a conversation (`build_chat_download_conversation`).
#include "orvale-ingest/sources/chat_download/container.hpp"
#include "orvale-ingest/sources/chat_download/conversation.hpp"
#include "orvale-ingest/sources/chat_download/detect.hpp"
#include "orvale-ingest/sources/chat_download/discord.hpp"
#include "orvale-ingest/sources/chat_download/linkedin.hpp"
#include "orvale-ingest/sources/chat_download/member_finders.hpp"
#include "orvale-ingest/sources/chat_download/members.hpp"
#include "orvale-ingest/sources/chat_download/meta.hpp"
#include "orvale-ingest/sources/chat_download/records.hpp"
#include "orvale-ingest/sources/chat_download/service_readers.hpp"
#include "orvale-ingest/sources/chat_download/slack.hpp"
#include "orvale-ingest/sources/chat_download/sms.hpp"
#include "orvale-ingest/sources/chat_download/snapchat.hpp"
#include "orvale-ingest/sources/chat_download/teams.hpp"
#include "orvale-ingest/sources/chat_download/telegram.hpp"
#include "orvale-ingest/sources/chat_download/x_dms.hpp"
