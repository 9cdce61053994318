#include "search/matching.h"

#include "core/screens.h"

namespace hk {

// The walks are filled in with the matching rules; until then a search finds nothing.
MatchOutcome matchAllColumns(const IPastDrawTable&, const SearchRequest&, const SearchHooks&)
{
    return {};
}

MatchOutcome matchOneColumn(const IPastDrawTable&, const SearchRequest&, const SearchHooks&)
{
    return {};
}

} // namespace hk
