#pragma once
// Easing: wrappers that reshape the progress curve of another action.

#include "engine/actions/ActionInterval.h"

namespace eng {

/// Runs an inner action (retained) with its progress passed through `ease`. The duration,
/// target and stop are the inner action's. Every curve maps 0 to 0 and 1 to 1.
class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* inner);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    ActionEase() = default;
    ~ActionEase() override;
    /// The eased progress for linear progress `t` in [0, 1].
    virtual float ease(float t) const = 0;

private:
    ActionInterval* m_inner = nullptr;
};

/// Half a cosine wave, flat at both ends.
class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);
    EaseSineInOut() = default;

protected:
    ~EaseSineInOut() override = default;
    float ease(float t) const override;
};

}  // namespace eng
