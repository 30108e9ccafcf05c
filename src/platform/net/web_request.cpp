/*
 * Stores a request's result once; a nonempty error discards the body, and later calls change
 * nothing.
 */
#include "platform/net/web_request.h"

namespace offroad {

void WebRequest::complete(std::string body, long status_code, std::string error) {
  if (done_) return;
  body_ = std::move(body);
  status_code_ = status_code;
  error_ = std::move(error);
  if (!error_.empty()) body_.clear();
  done_ = true;
}

}  // namespace offroad
