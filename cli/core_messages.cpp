#include "cli/core_messages.h"

#include <string_view>

#include "base/application_hooks.h"

namespace normq::cli {
namespace {

// The core's hooks are plain functions, shared by the whole process and called deep inside a
// calculation on whichever thread runs it; no parameter reaches them through the core. Only the
// thread itself knows which share it is answering, so it names that share here while it does.
thread_local Share* t_share = nullptr;

void CollectMessage(std::string_view text) {
    t_share->messages.append(text);
    t_share->messages.push_back('\n');
}

void CollectTerminationRequest() { t_share->terminationRequested = true; }

}  // namespace

CoreMessageRouting::CoreMessageRouting() {
    SetMessageHook(CollectMessage);
    SetTerminationHook(CollectTerminationRequest);
}

CoreMessageRouting::~CoreMessageRouting() {
    SetMessageHook(nullptr);
    SetTerminationHook(nullptr);
}

ShareBeingAnswered::ShareBeingAnswered(Share& share) { t_share = &share; }

ShareBeingAnswered::~ShareBeingAnswered() { t_share = nullptr; }

}  // namespace normq::cli
