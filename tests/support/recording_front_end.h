// A front end that keeps, in order, what the numerical core asked of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/front_end.h"

namespace normq::testing {

struct RecordingFrontEnd final : FrontEnd {
    void ShowMessage(std::string_view text) override { calls.push_back(std::string(text)); }
    void RequestTermination() override { calls.push_back(kTermination); }

    // The end request's entry among the messages.
    static constexpr char kTermination[] = "<RequestTermination>";
    std::vector<std::string> calls;
};

}  // namespace normq::testing
