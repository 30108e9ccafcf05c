#pragma once
// The net area: web requests (text and pictures over http, https and file://) delivered
// on the main thread, and a small loopback file server for local testing.
#include "platform/net/local_file_server.h"
#include "platform/net/web_client.h"
#include "platform/net/web_request.h"
