// The backend registry.
#include "app/backend_registry.h"

namespace app {

// Holds backend makers in a vector searched by name, which keeps names() in the order of adding.
// The shared registry is filled through registerBuiltBackends on the first backendRegistry() call
// and is const from then on.
void BackendRegistry::add(std::string name, BackendMaker make) {
  for (auto& entry : entries_) {
    if (entry.first == name) {
      // Replacing in place keeps the name's position and one entry per name.
      entry.second = make;
      return;
    }
  }
  entries_.emplace_back(std::move(name), make);
}

BackendMaker BackendRegistry::find(std::string_view name) const {
  for (const auto& entry : entries_)
    if (entry.first == name) return entry.second;
  return nullptr;
}

std::vector<std::string> BackendRegistry::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

const BackendRegistry& backendRegistry() {
  static const BackendRegistry registry = [] {
    BackendRegistry r;
    registerBuiltBackends(r);
    return r;
  }();
  return registry;
}

}  // namespace app
