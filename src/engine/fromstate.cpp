/*
 * Copies condition and sum values out of the shared state into two plain settings structs.
 * Predictor::runBody takes both once, before its first draw, so the checks and the sum modes work
 * on the values as they stood at the start of a run. Neither function changes the state or checks
 * a range; a value goes over as it is found.
 */
#include "engine/fromstate.h"

#include "platform/vbfunc.h"

namespace hk::engine {

// Field by field, with no loop over names: a condition value added to CheckSettings reaches the
// checks of a run once it also has a line here.
CheckSettings checkSettingsFrom(const AppState& s)
{
    CheckSettings c;
    c.bytKiguMode = s.bytKiguMode;
    c.bytKiguPer = s.bytKiguPer;

    c.bytKnkkGkMode = s.bytKnkkGkMode;
    c.bytKnkkGkKotei = s.bytKnkkGkKotei;
    c.bytKnkkGkMin = s.bytKnkkGkMin;
    c.bytKnkkGkMax = s.bytKnkkGkMax;
    c.bytKnkkGkKisuMin = s.bytKnkkGkKisuMin;
    c.bytKnkkGkKisuMax = s.bytKnkkGkKisuMax;
    c.bytKnkkGkGusuMin = s.bytKnkkGkGusuMin;
    c.bytKnkkGkGusuMax = s.bytKnkkGkGusuMax;
    c.bytKnkkGkIchi = s.bytKnkkGkIchi;
    c.bytKnkkGkJyu = s.bytKnkkGkJyu;
    // Trimmed at its right end, unlike strDensyoDeme and strJgi below, which are taken over with
    // str() alone.
    c.strKnkkGkFks = s.strKnkkGkFks.rtrimmed();
    c.bytKnkkGkPer = s.bytKnkkGkPer;

    // Numbered state fields become arrays counted from 0, so bytKnkkSsOn1, bytKnkkSsMini1 and
    // bytKnkkSsMax1 all land at index 0. The order in the braces must stay the same in all three
    // lines, or a switch would go with another row's limits.
    c.bytKnkkSsOn = {s.bytKnkkSsOn1, s.bytKnkkSsOn2, s.bytKnkkSsOn3, s.bytKnkkSsOn4, s.bytKnkkSsOn5};
    c.bytKnkkSsMini = {s.bytKnkkSsMini1, s.bytKnkkSsMini2, s.bytKnkkSsMini3, s.bytKnkkSsMini4, s.bytKnkkSsMini5};
    c.bytKnkkSsMax = {s.bytKnkkSsMax1, s.bytKnkkSsMax2, s.bytKnkkSsMax3, s.bytKnkkSsMax4, s.bytKnkkSsMax5};
    c.bytKnkkSsPer = s.bytKnkkSsPer;

    c.bytDensyoMode = s.bytDensyoMode;
    c.bytDensyoPer = s.bytDensyoPer;
    c.strDensyoDeme = s.strDensyoDeme.str();

    c.bytKnkkMiniOn = s.bytKnkkMiniOn;
    c.bytKnkkMaxOn = s.bytKnkkMaxOn;
    c.bytKnkkMini = s.bytKnkkMini;
    c.bytKnkkMax = s.bytKnkkMax;
    c.bytKnkkMiniPer = s.bytKnkkMiniPer;
    c.bytKnkkMaxPer = s.bytKnkkMaxPer;

    c.bytJgiOn = s.bytJgiOn;
    c.bytJgiPer = s.bytJgiPer;
    c.strJgi = s.strJgi.str();

    c.bytRinsetuMode = s.bytRinsetuMode;
    c.bytRinsetuPer = s.bytRinsetuPer;
    c.bytAveUdMode = s.bytAveUdMode;
    c.bytAveUdPer = s.bytAveUdPer;

    c.bytKmrOn = s.bytKmrOn;
    c.bytKmrPer = s.bytKmrPer;
    for (int i = 0; i < 43; ++i)
        c.bytKmr[i] = s.bytKmr[i];

    c.bytBnsnMode = s.bytBnsnMode;
    c.bytBnsn2AEnd = s.bytBnsn2AEnd;
    c.bytBnsn2ACnt = s.bytBnsn2ACnt;
    c.bytBnsn3AEnd = s.bytBnsn3AEnd;
    c.bytBnsn3CStart = s.bytBnsn3CStart;
    c.bytBnsn3ACnt = s.bytBnsn3ACnt;
    c.bytBnsn3BCnt = s.bytBnsn3BCnt;
    c.bytBnsnPer = s.bytBnsnPer;

    c.bytMiniDemeMode = s.bytMiniDemeMode;
    c.bytMiniDemeHniMin = s.bytMiniDemeHniMin;
    c.bytMiniDemeHniMax = s.bytMiniDemeHniMax;
    c.strMiniDemeFks = s.strMiniDemeFks;
    c.bytMiniDemePer = s.bytMiniDemePer;
    c.bytMaxDemeMode = s.bytMaxDemeMode;
    c.bytMaxDemeHniMin = s.bytMaxDemeHniMin;
    c.bytMaxDemeHniMax = s.bytMaxDemeHniMax;
    c.strMaxDemeFks = s.strMaxDemeFks;
    c.bytMaxDemePer = s.bytMaxDemePer;

    c.bytDemeJoukenOn = s.bytDemeJoukenOn;
    c.bytDemeJoukenCnt = s.bytDemeJoukenCnt;
    c.bytDemeJoukenPer = s.bytDemeJoukenPer;
    // The same shift by one: bytDemeJoukenPos6 and bytDemeJoukenKisu6 both end up at index 5.
    c.bytDemeJoukenPos = {s.bytDemeJoukenPos1, s.bytDemeJoukenPos2, s.bytDemeJoukenPos3,
                          s.bytDemeJoukenPos4, s.bytDemeJoukenPos5, s.bytDemeJoukenPos6};
    c.bytDemeJoukenKisu = {s.bytDemeJoukenKisu1, s.bytDemeJoukenKisu2, s.bytDemeJoukenKisu3,
                           s.bytDemeJoukenKisu4, s.bytDemeJoukenKisu5, s.bytDemeJoukenKisu6};

    c.bytKakodemeOn = s.bytKakodemeOn;
    c.bytKakodemePer = s.bytKakodemePer;

    c.strDemeData = s.strDemeData;
    c.strSelData = s.strSelData;
    return c;
}

// The list is passed in because its texts come from a list and not from AppState.
SumSettings sumSettingsFrom(const AppState& s, const QStringList& lst1Sosu)
{
    SumSettings m;
    m.bytNoSosu = s.bytNoSosu;
    m.bytSosuKakuritu = s.bytSosuKakuritu;
    m.bytSosuPer = s.bytSosuPer;
    m.bytSosuMode = s.bytSosuMode;
    m.bytKigu0 = s.bytKigu0;
    m.bytKigu1 = s.bytKigu1;
    m.bytKigu6 = s.bytKigu6;
    m.intHanniMin1 = s.intHanniMin1;
    m.intHanniMax1 = s.intHanniMax1;
    m.intHanniMin2 = s.intHanniMin2;
    m.intHanniMax2 = s.intHanniMax2;
    m.bytHyaku3 = s.bytHyaku3;
    m.bytIchi3 = s.bytIchi3;
    m.bytIchi4 = s.bytIchi4;
    m.bytHyaku5 = s.bytHyaku5;
    m.bytJyu5 = s.bytJyu5;
    m.bytHyaku6 = s.bytHyaku6;
    m.bytJyu6 = s.bytJyu6;
    m.bytHyaku7 = s.bytHyaku7;
    m.bytJyu7 = s.bytJyu7;
    m.bytIchi7 = s.bytIchi7;
    // Order and repeats are kept, and each text is cut to a whole number, so "095" becomes 95. An
    // empty list leaves severalSums empty, which Predictor::sumModeTest answers with a Fault in
    // mode 8.
    for (const QString& item : lst1Sosu)
        m.severalSums.append(int(vbVal(item)));
    return m;
}

} // namespace hk::engine
