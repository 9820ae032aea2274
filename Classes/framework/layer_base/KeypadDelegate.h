#pragma once
// Takes part in the back-key dispatch of `KeypadDispatchCenter`.

/// A layer that may handle the back key.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    /// True when the key was handled and goes no further; false lets the next layer try.
    virtual bool onBackKeyDown() { return false; }
};
