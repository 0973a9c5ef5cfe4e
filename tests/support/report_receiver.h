// A scene component that notes each host report it takes, with the thread it took it on.
#pragma once

#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/inspector.h"

namespace testing_support {

/// Takes reports "Take" with a number as their text.
class ReportReceiver final : public engine::Component {
 public:
  std::vector<int> taken;
  std::vector<std::thread::id> threads;
  void Take(std::string text) {
    taken.push_back(std::stoi(text));
    threads.push_back(std::this_thread::get_id());
  }
  void describe(engine::Inspector& in) override { in.method("Take", &ReportReceiver::Take); }
  std::string_view className() const override { return "Receiver"; }
};

}  // namespace testing_support
