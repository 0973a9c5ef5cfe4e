// The simulated host: the protocol's methods checked and answered from its settings.
#include "game/publisher/sim_host.h"

#include <optional>

#include "engine/core/facades.h"
#include "engine/platform/log.h"
#include "game/publisher/host_protocol.h"

namespace game {
namespace {

using engine::HostResultKind;

// The settings' answer to query `id`; empty for a command.
engine::HostResult answer(const SimHostSettings& s, HostMethodId id) {
  // `invoke` compares the caller's wanted kind with the method's table row, not with the value
  // returned here, so each setting has to match its row's result kind.
  switch (id) {
    case HostMethodId::getStatus:
      return s.status;
    case HostMethodId::getAdProj:
      return s.adProj;
    case HostMethodId::getReward:
      return s.reward;
    case HostMethodId::getOrder:
      return s.order;
    case HostMethodId::getChannel:
      return s.channel;
    case HostMethodId::getAge:
      return s.age;
    case HostMethodId::getPlan:
      return s.plan;
    // Commands are listed one by one and leave the switch to give the empty result.
    case HostMethodId::exit:
    case HostMethodId::moreGame:
    case HostMethodId::clickYS:
    case HostMethodId::wuchu:
    case HostMethodId::showTip:
    case HostMethodId::changeState:
    case HostMethodId::openVideo:
    case HostMethodId::pay:
      break;
  }
  return {};
}

// The screen the host shows for command `id`, if any.
std::optional<engine::HostScreen> screenOf(HostMethodId id) {
  switch (id) {
    case HostMethodId::showTip:
      return engine::HostScreen::Tip;
    case HostMethodId::openVideo:
      return engine::HostScreen::Video;
    case HostMethodId::clickYS:
      return engine::HostScreen::Privacy;
    case HostMethodId::moreGame:
      return engine::HostScreen::MoreGames;
    case HostMethodId::exit:
      return engine::HostScreen::Exit;
    // Queries land here, and so do `wuchu`, `changeState` and `pay`: they open no screen.
    default:
      break;
  }
  return std::nullopt;
}

}  // namespace

void SimHost::showScreen(const HostMethod& info, const engine::HostArg& arg) {
  const std::optional<engine::HostScreen> screen = screenOf(info.id);
  // `pay` ends here, so with `autoReports` off it logs its call and sends no report from this
  // class.
  if (!screens_ || !screen) return;
  std::function<void()> finished;
  if (*screen == engine::HostScreen::Video) {
    // A host that answers videos by itself has already reported: nothing to watch.
    if (settings_.autoReports || !deliver_) return;
    // The callback holds its own copy of `deliver_` and not `this`; `report` is a view of a
    // literal in the constant method table, so it stays valid after this call returns.
    finished = [deliver = deliver_, report = info.report] { deliver(report); };
  } else if (*screen == engine::HostScreen::Exit) {
    finished = [] { engine::Application::Quit(); };
  }
  // Of the commands with a screen only `showTip` takes text; the others pass an empty string.
  const auto* text = std::get_if<std::string>(&arg);
  screens_->showHostScreen(*screen, text ? *text : std::string(), std::move(finished));
}

void SimHost::reportedFromOutside(std::string_view method) {
  if (!screens_) return;
  // "RewardSuccess" matches the `openVideo` row and closes the video screen. "buySuccess" matches
  // `pay`, which has no screen, and "budan" matches no row.
  for (const HostMethod& m : kHostMethods)
    if (m.report == method)
      if (const std::optional<engine::HostScreen> screen = screenOf(m.id))
        screens_->closeHostScreen(*screen);
}

engine::HostResult SimHost::invoke(std::string_view method, const engine::HostArg& arg,
                                   HostResultKind want) {
  // Logged before any check, so unknown and rejected calls leave a line too.
  engine::Log::line("host", engine::describeHostCall(method, arg));
  const HostMethod* info = findHostMethod(method);
  std::string name(method);
  if (!info) {
    engine::Log::error("the simulated host has no method " + name);
    return {};
  }
  // An empty text means the argument and wanted kind fit the row; otherwise the call ends before
  // any answer, report or screen.
  if (std::string problem = engine::hostCallProblem(method, info->arg, info->result, arg, want);
      !problem.empty()) {
    engine::Log::error(problem);
    return {};
  }

  if (info->result != HostResultKind::None) return answer(settings_, info->id);
  // With `autoReports` on, `openVideo` sends "RewardSuccess" and `pay` sends "buySuccess", both to
  // "RewardNode". The text is empty because neither report takes an argument.
  if (settings_.autoReports && !info->report.empty()) {
    // The table guarantees the report exists.
    const HostReport* sent = findHostReport(info->report);
    report(std::string(sent->object), std::string(sent->method), "");
  }
  showScreen(*info, arg);
  return {};
}

}  // namespace game
