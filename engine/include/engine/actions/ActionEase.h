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
    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    ActionEase() = default;
    ~ActionEase() override;
    /// The eased progress for linear progress `t` in [0, 1].
    virtual float ease(float t) const = 0;

private:
    ActionInterval* m_inner = nullptr;
};

/// An ease curve shaped by a rate (an exponent).
class EaseRateAction : public ActionEase {
public:
    bool init(ActionInterval* inner, float rate);
    float getRate() const { return m_rate; }

protected:
    EaseRateAction() = default;
    ~EaseRateAction() override = default;

    float m_rate = 2.f;
};

/// Starts slowly: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* inner, float rate);
    EaseIn() = default;

protected:
    ~EaseIn() override = default;
    float ease(float t) const override;
};

/// Ends slowly: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* inner, float rate);
    EaseOut() = default;

protected:
    ~EaseOut() override = default;
    float ease(float t) const override;
};

/// Starts and ends slowly: EaseIn over the first half, its mirror over the second.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);
    EaseInOut() = default;

protected:
    ~EaseInOut() override = default;
    float ease(float t) const override;
};

/// A quarter sine wave starting flat.
class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);
    EaseSineIn() = default;

protected:
    ~EaseSineIn() override = default;
    float ease(float t) const override;
};

/// A quarter sine wave ending flat.
class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);
    EaseSineOut() = default;

protected:
    ~EaseSineOut() override = default;
    float ease(float t) const override;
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

/// Overshoots the end a little and settles back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);
    EaseBackOut() = default;

protected:
    ~EaseBackOut() override = default;
    float ease(float t) const override;
};

/// Springs past the end and oscillates into it; `period` is the oscillation length in
/// progress units.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* inner, float period = 0.3f);
    bool init(ActionInterval* inner, float period);
    EaseElasticOut() = default;

protected:
    ~EaseElasticOut() override = default;
    float ease(float t) const override;

private:
    float m_period = 0.3f;
};

/// Fast start, exponential slow-down: 1 - 2^(-10 t) (exactly 1 at the end).
class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);
    EaseExponentialOut() = default;

protected:
    ~EaseExponentialOut() override = default;
    float ease(float t) const override;
};

}  // namespace eng
