#include <gtest/gtest.h>

#include "platform/core/log.h"

namespace offroad {
namespace {

// A handler that puts itself in front of the chain, as the exception log does.
class Forwarding final : public LogHandler {
 public:
  Forwarding() { previous = set_log_handler(this); }
  ~Forwarding() override { set_log_handler(previous); }
  void log_format(LogType type, const Object* context, std::string_view message) override {
    seen.emplace_back(message);
    previous->log_format(type, context, message);
  }
  void log_exception(const std::exception& e, const Object* context) override {
    exceptions.emplace_back(e.what());
    previous->log_exception(e, context);
  }
  LogHandler* previous = nullptr;
  std::vector<std::string> seen, exceptions;
};

TEST(Log, HandlerInFrontForwardsToThePreviousOne) {
  LogCapture capture;
  capture.set_forward(false);
  {
    Forwarding front;
    log("GG >> hello");
    log_exception(std::runtime_error("boom"));
    EXPECT_EQ(front.seen, std::vector<std::string>{"GG >> hello"});
    EXPECT_EQ(front.exceptions, std::vector<std::string>{"boom"});
  }
  EXPECT_TRUE(capture.contains("GG >> hello"));
  EXPECT_TRUE(capture.contains("boom"));
  log("after");
  EXPECT_TRUE(capture.contains("after"));  // the chain head is the capture again
}

}  // namespace
}  // namespace offroad
