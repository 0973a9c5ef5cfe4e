// ff_soak: the game played at random for a long time, with faults, on one save that survives
// SIGKILLs of the process playing it.
//
//   ff_soak [--frames N] [--seed S] [--kills K] [--assets DIR] [--keep] [--verbose]
//   ff_soak --child --prefs FILE [--frames N] [--seed S] [--assets DIR] [--verbose]
//
// Without --kills (or with 0) one run plays N frames in this process. With K kills a parent
// runs the play in a child process and SIGKILLs it K times at random moments (at a random
// frame, then at once, a few milliseconds later, or the moment it starts a save; or within its
// first 60 ms, while it boots), each time
// starting a new child on the same save; the last child plays the frames that are left. The
// frames played before each kill count towards N.
//
// A child reports on a pipe, one line each: `put KEY TYPE VALUE` before a preference write,
// `ack KEY TYPE VALUE` once the write has returned saved (an acknowledged save), `frame N`
// every 16 frames, `done FRAMES LAUNCHES WRITES PEAKS...` at its end (the most objects,
// components, timed sequences, delayed calls and waiting host messages it held at once). Keys and
// string values are hex (soak::hex). After each child the parent checks the save: SQLite's
// integrity check passes, the store opens without a fault, and every key holds its last
// acknowledged value, or the value of the one write of it that was under way when the kill came
// (which may have landed).
//
// --inject lower-coins|lose-save puts in a fault on purpose (soak_child.h), so a test can show
// the soak catches it.
//
// --child plays one run on FILE as the soak's children do (the replay of a broken rule: the
// parent keeps the save each child started from as round-start.db in its folder).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/platform/log.h"
#include "ports/prefs_sqlite/sqlite_pref_store.h"
#include "soak/soak_child.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Options {
  long frames = 100000;
  uint64_t seed = 1;
  long kills = 0;
  bool child = false;
  bool keep = false;
  bool verbose = false;
  std::string prefs;
  std::string assets = FF_DEFAULT_ASSETS;
  std::string inject;
};

int usage(const std::string& why) {
  std::fprintf(stderr,
               "ff_soak: %s\n"
               "usage: ff_soak [--frames N] [--seed S] [--kills K] [--assets DIR] [--keep] "
               "[--verbose]\n"
               "       ff_soak --child --prefs FILE [--frames N] [--seed S] [--assets DIR] "
               "[--verbose]\n",
               why.c_str());
  return 2;
}

bool number(const char* text, long long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(text, &end, 10);
  return errno == 0 && end != text && *end == '\0' && out >= 0;
}

std::optional<Options> parse(int argc, char** argv, std::string& why) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    auto value = [&](long long& out) {
      if (i + 1 >= argc || !number(argv[i + 1], out)) {
        why = std::string(a) + " needs a number";
        return false;
      }
      ++i;
      return true;
    };
    long long n = 0;
    if (a == "--frames") {
      if (!value(n)) return std::nullopt;
      o.frames = static_cast<long>(n);
    } else if (a == "--seed") {
      if (!value(n)) return std::nullopt;
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--kills") {
      if (!value(n)) return std::nullopt;
      o.kills = static_cast<long>(n);
    } else if (a == "--prefs" && i + 1 < argc) {
      o.prefs = argv[++i];
    } else if (a == "--assets" && i + 1 < argc) {
      o.assets = argv[++i];
    } else if (a == "--inject" && i + 1 < argc) {
      o.inject = argv[++i];
      if (o.inject != "lower-coins" && o.inject != "lose-save") {
        why = "--inject takes lower-coins or lose-save";
        return std::nullopt;
      }
    } else if (a == "--child") {
      o.child = true;
    } else if (a == "--keep") {
      o.keep = true;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else {
      why = "unknown argument " + std::string(a);
      return std::nullopt;
    }
  }
  if (o.child && o.prefs.empty()) {
    why = "--child needs --prefs FILE";
    return std::nullopt;
  }
  return o;
}

// ---- what the parent knows of the save ----

struct Entry {
  char type = 'i';    // 'i' or 's'
  std::string value;  // decimal, or hex for a string
};

class Ledger {
 public:
  // One line of a child's report.
  void take(const std::string& line) {
    std::istringstream in(line);
    std::string word, key, type, value;
    in >> word >> key >> type >> value;
    if (word != "put" && word != "ack") return;
    const std::string k = soak::unhex(key);
    const Entry e{type.empty() ? 'i' : type[0], value};
    if (word == "put") {
      inFlight_[k] = e;
    } else {
      acked_[k] = e;
      inFlight_.erase(k);
      ++acks_;
    }
  }

  // Checks the save after a child's end; returns what is wrong ("" when sound) and takes what
  // the save holds as the new truth.
  std::string check(const std::string& path) {
    std::string fault = integrity(path);
    if (!fault.empty()) return fault;
    std::vector<std::string> errors;
    engine::ScopedLogSink sink([&errors](std::string_view channel, std::string_view text) {
      if (channel == "error") errors.emplace_back(text);
    });
    engine::SqlitePrefStore store(path);
    if (!errors.empty()) return "opening the save: [error] " + errors.front();
    if (!store.movedAsidePath().empty()) return "the save was moved aside as unreadable";
    for (auto& [key, entry] : acked_) {
      const auto flying = inFlight_.find(key);
      const std::string held = read(store, key, entry.type);
      const bool asAcked = held == entry.value;
      const bool asFlying = flying != inFlight_.end() &&
                            read(store, key, flying->second.type) == flying->second.value;
      if (!asAcked && !asFlying)
        return "key \"" + engine::Log::escaped(key) + "\" holds " +
               (held.empty() ? "nothing" : held) + ", not its acknowledged " + entry.value +
               (flying != inFlight_.end() ? " (nor " + flying->second.value + ", in flight)" : "");
      if (asFlying && !asAcked) ++landedInFlight_;
      ++checked_;
    }
    // What was under way is settled now: the save holds it or not.
    for (auto& [key, entry] : inFlight_) {
      const std::string held = read(store, key, entry.type);
      if (held == entry.value) {
        acked_[key] = entry;
      } else if (held.empty()) {
        acked_.erase(key);  // never landed, and no earlier write of it was acknowledged
      }
    }
    inFlight_.clear();
    return "";
  }

  long acks() const { return acks_; }
  long checked() const { return checked_; }
  long landedInFlight() const { return landedInFlight_; }
  std::size_t keys() const { return acked_.size(); }

 private:
  static std::string read(const engine::SqlitePrefStore& store, const std::string& key, char type) {
    if (!store.hasKey(key)) return "";
    if (type == 's') return soak::hex(store.getString(key, "\x01none"));
    // An integer entry reads the same whatever the fallback.
    const int a = store.getInt(key, 0), b = store.getInt(key, 1);
    return a == b ? std::to_string(a) : "(not an integer)";
  }

  static std::string integrity(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return "SQLite cannot open the save";
    }
    std::string result;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      result = text ? text : "";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return result == "ok" ? "" : "SQLite's integrity check says: " + result;
  }

  std::map<std::string, Entry> acked_;
  std::map<std::string, Entry> inFlight_;
  long acks_ = 0, checked_ = 0, landedInFlight_ = 0;
};

// ---- a child and its pipe ----

class ChildPipe {
 public:
  explicit ChildPipe(int fd) : fd_(fd) {}
  ~ChildPipe() { close(fd_); }
  ChildPipe(const ChildPipe&) = delete;
  ChildPipe& operator=(const ChildPipe&) = delete;

  // Reads what is there within `waitMs` and hands each whole line to `take`; false at the end.
  template <class Take>
  bool poll(int waitMs, Take&& take) {
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return true;
    char chunk[8192];
    const ssize_t got = read(fd_, chunk, sizeof chunk);
    if (got <= 0) return false;
    pending_.append(chunk, static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t nl; (nl = pending_.find('\n', start)) != std::string::npos; start = nl + 1)
      take(pending_.substr(start, nl - start));
    pending_.erase(0, start);
    return true;
  }

 private:
  int fd_;
  std::string pending_;
};

// How a round's kill comes: once the child reports its kill frame, at once, some milliseconds
// later, or at its next save; or while it is still starting (boot, first frames), whatever
// frame it has reached.
enum class KillWay { AtFrame, AfterAMoment, DuringASave, WhileStarting };

struct Round {
  long frames = 0;  // frames the child reported playing
  bool killed = false;
  bool killedInSave = false;  // a `put` without its `ack` was the last line
  std::string doneLine;
  int status = 0;
};

// Runs one child on `save` for `frames` frames; kills it once it reports `killAt` frames (never
// when killAt < 0).
Round runRound(const Options& o, const std::string& save, uint64_t seed, long frames, long killAt,
               KillWay way, std::mt19937_64& random, Ledger& ledger) {
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("ff_soak: pipe");
    std::exit(2);
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("ff_soak: fork");
    std::exit(2);
  }
  if (pid == 0) {
    close(fds[0]);
    soak::ChildConfig c;
    c.seed = seed;
    c.frames = frames;
    c.prefs = save;
    c.assets = o.assets;
    c.inject = o.inject;
    c.reportFd = fds[1];
    c.verbose = o.verbose;
    std::exit(soak::runChild(c));
  }
  close(fds[1]);
  ChildPipe childPipe(fds[0]);
  Round r;
  bool armed = false;  // the kill frame has come
  bool sawPut = false;
  bool killNow = false;
  std::optional<Clock::time_point> killTime;
  if (killAt >= 0 && way == KillWay::WhileStarting) {
    armed = true;
    killTime = Clock::now() + std::chrono::microseconds(random() % 60000);
  }
  std::string lastWord;
  auto take = [&](const std::string& line) {
    ledger.take(line);
    lastWord = line.substr(0, line.find(' '));
    if (lastWord == "frame") {
      r.frames = std::atol(line.c_str() + 6);
      if (killAt >= 0 && !armed && r.frames >= killAt) {
        armed = true;
        if (way == KillWay::AtFrame) killNow = true;
        if (way == KillWay::AfterAMoment)
          killTime = Clock::now() + std::chrono::microseconds(random() % 5000);
        if (way == KillWay::DuringASave)  // at the next save; at the latest two seconds on
          killTime = Clock::now() + std::chrono::seconds(2);
      }
    } else if (lastWord == "put") {
      sawPut = true;
      if (armed && way == KillWay::DuringASave) killNow = true;
    } else if (lastWord == "done") {
      r.doneLine = line;
      std::istringstream in(line.substr(5));
      in >> r.frames;
    }
  };
  for (;;) {
    if (killNow || (killTime && Clock::now() >= *killTime)) {
      kill(pid, SIGKILL);
      r.killed = true;
      break;
    }
    int waitMs = 50;
    if (killTime) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(*killTime - Clock::now());
      waitMs = std::max(0, static_cast<int>(left.count()));
    }
    if (!childPipe.poll(waitMs, take)) break;
  }
  while (childPipe.poll(-1, take)) {
  }
  r.killedInSave = r.killed && lastWord == "put";
  (void)sawPut;
  int status = 0;
  waitpid(pid, &status, 0);
  if (r.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
    r.status = 0;
  } else if (WIFEXITED(status)) {
    r.status = WEXITSTATUS(status);
    if (r.killed && r.status == 0) r.killed = false;  // it ended before the kill reached it
  } else {
    r.status = 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  }
  return r;
}

void copySave(const std::string& save, const std::string& to) {
  std::error_code ec;
  fs::copy_file(save, to, fs::copy_options::overwrite_existing, ec);
  if (fs::exists(save + "-wal"))
    fs::copy_file(save + "-wal", to + "-wal", fs::copy_options::overwrite_existing, ec);
  else
    fs::remove(to + "-wal", ec);
}

int runParent(const Options& o) {
  std::string pattern = (fs::temp_directory_path() / "ff_soak_XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("ff_soak: mkdtemp");
    return 2;
  }
  const std::string dir = pattern;
  const std::string save = dir + "/prefs.db";
  const std::string roundStart = dir + "/round-start.db";
  std::mt19937_64 random(o.seed);
  Ledger ledger;
  const auto started = Clock::now();
  const long perRound = std::max(1L, o.frames / (o.kills + 1));
  long played = 0, kills = 0, killsInSave = 0, rounds = 0;
  std::string failure, lastDone;
  uint64_t failedSeed = 0;
  for (long round = 0; failure.empty(); ++round) {
    // The last child always plays to its end (its clean exit is checked too).
    const bool last = kills >= o.kills;
    const uint64_t childSeed = o.seed * 1000003u + static_cast<uint64_t>(round);
    const long killAt =
        last ? -1
             : std::max(16L, perRound / 2 +
                                 static_cast<long>(random() % static_cast<uint64_t>(perRound)));
    const long frames = last ? std::max(std::min(perRound, 1000L), o.frames - played)
                             : killAt + 2 * perRound + 1000;
    const int pick = static_cast<int>(random() % 10);
    const KillWay way = pick < 3   ? KillWay::AtFrame
                        : pick < 6 ? KillWay::AfterAMoment
                        : pick < 9 ? KillWay::DuringASave
                                   : KillWay::WhileStarting;
    copySave(save, roundStart);
    Round r = runRound(o, save, childSeed, frames, killAt, way, random, ledger);
    ++rounds;
    played += r.frames;
    if (r.killed) {
      ++kills;
      if (r.killedInSave) ++killsInSave;
    } else if (r.status != 0) {
      failure = "the child stopped with status " + std::to_string(r.status);
      failedSeed = childSeed;
      break;
    } else if (r.doneLine.empty()) {
      failure = "the child ended without its last line";
      failedSeed = childSeed;
      break;
    }
    if (std::string fault = ledger.check(save); !fault.empty()) {
      failure =
          "after round " + std::to_string(round) + (r.killed ? " (killed)" : "") + ": " + fault;
      failedSeed = childSeed;
      break;
    }
    if (last && !r.killed) {
      lastDone = r.doneLine;
      break;
    }
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("soak: seed %" PRIu64
              ": %ld frames in %ld runs, %ld kills (%ld during a save), %.1f s, "
              "%.0f frames/s; %ld acknowledged writes, %ld checks of %zu keys after restarts (%ld "
              "writes under way at a kill had landed)\n",
              o.seed, played, rounds, kills, killsInSave, seconds, played / std::max(seconds, 1e-9),
              ledger.acks(), ledger.checked(), ledger.keys(), ledger.landedInFlight());
  if (!lastDone.empty()) {
    std::istringstream in(lastDone.substr(5));
    long f = 0, launches = 0, writes = 0, objects = 0, components = 0, routines = 0, invokes = 0,
         messages = 0;
    in >> f >> launches >> writes >> objects >> components >> routines >> invokes >> messages;
    std::printf(
        "soak: the last run: %ld frames, %ld launches, %ld saved writes; at most %ld "
        "objects, %ld components, %ld timed sequences, %ld delayed calls, %ld host "
        "messages waiting\n",
        f, launches, writes, objects, components, routines, invokes, messages);
  }
  if (!failure.empty()) {
    std::fprintf(stderr,
                 "soak: FAILED (seed %" PRIu64 ", child seed %" PRIu64
                 "): %s\n"
                 "the save the child started from: %s (replay: ff_soak --child --seed %" PRIu64
                 " --prefs COPY_OF_IT)\n",
                 o.seed, failedSeed, failure.c_str(), roundStart.c_str(), failedSeed);
    if (!o.inject.empty()) {  // a fault put in on purpose was caught: nothing to keep
      std::error_code ec;
      fs::remove_all(dir, ec);
    }
    return 1;
  }
  if (!o.keep) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  } else {
    std::printf("soak: the save stays in %s\n", dir.c_str());
  }
  return 0;
}

int runAlone(const Options& o) {
  std::string prefs = o.prefs;
  std::string dir;
  if (prefs.empty()) {
    std::string pattern = (fs::temp_directory_path() / "ff_soak_XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 2;
    dir = pattern;
    prefs = dir + "/prefs.db";
  }
  soak::ChildConfig c;
  c.seed = o.seed;
  c.frames = o.frames;
  c.prefs = prefs;
  c.assets = o.assets;
  c.inject = o.inject;
  c.verbose = o.verbose;
  const auto started = Clock::now();
  long played = 0;
  const int status = soak::runChild(c, &played);
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("soak: seed %" PRIu64 ": %ld frames in %.1f s, %.0f frames/s\n", o.seed, played,
              seconds, static_cast<double>(played) / std::max(seconds, 1e-9));
  if (!dir.empty() && !o.keep) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const std::optional<Options> o = parse(argc, argv, why);
  if (!o) return usage(why);
  if (o->child || o->kills == 0) return runAlone(*o);
  return runParent(*o);
}
