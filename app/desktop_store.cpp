// The desktop's preference store: an SQLite file.
#include "app/platform_services.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"

namespace app {

std::unique_ptr<engine::PrefStore> makePrefStore(const std::string& path) {
  return std::make_unique<engine::SqlitePrefStore>(path);
}

}  // namespace app
