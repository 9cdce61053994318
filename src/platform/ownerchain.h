#pragma once
// The walk up a window's owners that the forms make in several places.

#include <QSet>

#include <type_traits>

namespace hk {

// Visits `from` and the owners above it (each window's owner()), nearest first, and
// returns the first that `match` accepts, or null. Owners can be linked round in a
// ring for a moment (a screen shown again from the one it opened): each window is
// visited once, and `walker` (the window whose owners are walked, may be null)
// counts as visited.
template <class F, class Match>
F* firstUpTheOwners(F* from, std::type_identity_t<const F*> walker, Match match)
{
    QSet<const F*> seen;
    if (walker)
        seen.insert(walker);
    for (F* f = from; f && !seen.contains(f); f = f->owner()) {
        seen.insert(f);
        if (match(f))
            return f;
    }
    return nullptr;
}

} // namespace hk
