#pragma once
// Requests to the advertising and analytics component of the application part.

#include <string>
#include <vector>

/// The game's one entry to advertising and analytics. This build ships no such component, so
/// every request is logged and remembered (for tests and the headless state dump) and otherwise
/// does nothing.
class PromotionBridge {
public:
    /// Asks for every advertisement to be loaded ahead of use (at start-up).
    static void preloadAds();
    /// Asks for the banner advertisement to be taken off the screen.
    static void removeBanner();
    /// Tells analytics that the player has ended the game.
    static void endPlaySession();

    /// The requests made so far, oldest first ("preloadAds", "removeBanner", "endPlaySession").
    static const std::vector<std::string>& getRequests();
    static void clearRequests();
};
