#pragma once
// Copies of the shared state's condition and sum values for one run.

#include "core/appstate.h"
#include "engine/checks.h"

#include <QStringList>

namespace hk::engine {

CheckSettings checkSettingsFrom(const AppState& st);
// lst1Sosu: the several-sums list of sum mode 8 (three-digit texts).
SumSettings sumSettingsFrom(const AppState& st, const QStringList& lst1Sosu);

} // namespace hk::engine
