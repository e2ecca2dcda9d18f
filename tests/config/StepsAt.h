/*
 * Lets a test run its own function whenever the writer reaches a step: the adapter passes on the
 * step and the target, and gives back the function's answer, 0 to go on or an error code.
 */
#pragma once
// The writer's steps, answered by a function of the test's.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "config/WriteSteps.h"

namespace jibeloom::test {

using StepAction = std::function<int(WriteStep step, const std::string& target)>;

class CStepsAt final : public IWriteSteps {
public:
    explicit CStepsAt(StepAction action) : m_action(std::move(action)) {}
    int At(WriteStep step, const std::string& target) override { return m_action(step, target); }

private:
    StepAction m_action;
};

inline std::shared_ptr<IWriteSteps> StepsAt(StepAction action) {
    return std::make_shared<CStepsAt>(std::move(action));
}

}  // namespace jibeloom::test
