// The game booted the way the program boots it, for benchmarks of real scenes.
#pragma once

namespace engine {
class Engine;
class HeadlessBackend;
}  // namespace engine

namespace bench {

/// Boots `engine` with the packaged assets and `backend`'s sound, and opens `scene` (staying
/// there: it replaces the start-up notice the boot's hook asks for).
void bootGame(engine::Engine& engine, engine::HeadlessBackend& backend, const char* scene);

}  // namespace bench
