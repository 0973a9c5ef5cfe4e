// Lookups in the host protocol's tables, and the rules the tables keep.
#include "game/publisher/host_protocol.h"

#include <cstdint>
#include <string>

namespace game {

namespace {

constexpr bool holdsKind(const TestAnswer& answer, engine::HostResultKind kind) {
  switch (kind) {
    case engine::HostResultKind::Bool:
      return std::holds_alternative<bool>(answer);
    case engine::HostResultKind::Int:
      return std::holds_alternative<int>(answer);
    case engine::HostResultKind::String:
      return std::holds_alternative<std::string_view>(answer);
    case engine::HostResultKind::None:
      break;
  }
  return std::holds_alternative<std::monostate>(answer);
}

constexpr bool isReport(std::string_view method) {
  for (const HostReport& r : kHostReports)
    if (r.method == method) return true;
  return false;
}

// Each row sits at its id, a query answers in test mode with a value of its result kind and
// commands do not; a request's report is one the host sends; scripts call only operations
// without arguments.
constexpr bool methodsAreConsistent() {
  for (std::size_t i = 0; i < kHostMethods.size(); ++i) {
    const HostMethod& m = kHostMethods[i];
    bool query = m.result != engine::HostResultKind::None;
    if (static_cast<std::size_t>(m.id) != i || m.name.empty() || m.logText.empty()) return false;
    if (query != (m.testMode == TestModeAction::Answer)) return false;
    if (!holdsKind(m.testAnswer, m.result)) return false;
    if (query && (m.arg != HostArgKind::None || !m.report.empty())) return false;
    if (!m.report.empty() && (!isReport(m.report) || m.testMode != TestModeAction::FireEvent))
      return false;
    if (m.report.empty() && m.testMode == TestModeAction::FireEvent) return false;
    if (m.scriptCallable && m.arg != HostArgKind::None) return false;
    for (std::size_t j = 0; j < i; ++j)
      if (kHostMethods[j].name == m.name) return false;
  }
  return true;
}
static_assert(methodsAreConsistent(), "the host method table breaks one of its rules");

constexpr bool reportsAreConsistent() {
  for (std::size_t i = 0; i < kHostReports.size(); ++i) {
    const HostReport& r = kHostReports[i];
    if (static_cast<std::size_t>(r.id) != i || r.object.empty() || r.method.empty()) return false;
    if (r.arg == HostArgKind::Int) return false;  // a report carries text
    for (std::size_t j = 0; j < i; ++j)
      if (kHostReports[j].method == r.method) return false;
  }
  return true;
}
static_assert(reportsAreConsistent(), "the host report table breaks one of its rules");

}  // namespace

const HostMethod* findHostMethod(std::string_view name) {
  for (const HostMethod& m : kHostMethods)
    if (m.name == name) return &m;
  return nullptr;
}

const HostReport* findHostReport(std::string_view method) {
  for (const HostReport& r : kHostReports)
    if (r.method == method) return &r;
  return nullptr;
}

}  // namespace game
