/*
 * Sets up and tears down the shared state record. One routine overwrites an existing record with
 * default settings, field by field and in place, and can let pending events run partway through.
 * Another blanks five arrays when the application ends, and the destructor withdraws the record
 * from the command guard. Neither routine reports a failure or replaces the object, so references
 * to the record stay valid.
 */
#include "core/appstate.h"

#include "core/commandguard.h"

#include "platform/services.h"

namespace hk {

AppState::~AppState()
{
    CommandGuard::forget(*this);
}

// Not a full reset: stored copies (the Hozon fields), kept captions, bytJgiCnt and strJgiNum keep
// what they held, so a record already in use still carries them afterwards.
void prcAppDataDefault(AppState& s, IPump* pump)
{
    s.bytDataMode = 1;
    s.intDatasu = 300;
    s.intFromKaisu = 800;
    s.bytYoubi = 0;
    s.bytNoSosu = 0;
    s.bytNewSosu = 0;
    // By the field meanings, a never-seen sum of 30 gets a chance of 1 in 30, 200 gets 1 in 15,
    // and 100 gets 1 in 3.
    s.bytNewLo1 = 40;
    s.bytNewHi1 = 224;
    s.bytNewRate1 = 30;
    s.bytNewLo2 = 70;
    s.bytNewHi2 = 194;
    s.bytNewRate2 = 15;
    s.bytNewRate3 = 3;
    s.bytHelpIE = 0;
    s.bytMareMsg = 1;
    s.bytRndMode = 2;
    s.bytShuffleType = 0;
    s.bytRandKotoba = 1;
    s.strWord = QStringLiteral("デフォルト");
    s.bytWaitNumShow = 0;
    s.bytRenda = 1;
    s.intRendaBai = 1;
    s.bytTemae = 1;
    s.bytSound = 1;
    s.bytBgBlack = 0;
    s.bytYosoKaisu = 0;
    s.bytCsvOut = 0;
    s.bytMemoSave = 1;
    s.bytMemoTemae = 1;
    // Mode 2 makes the range 75 to 190 the active one; the values for the other modes are only
    // preset.
    s.bytSosuMode = 2;
    s.bytKigu0 = 0;
    s.bytKigu1 = 0;
    s.bytKigu6 = 0;
    s.intHanniMin1 = 120;
    s.intHanniMax1 = 170;
    s.intHanniMin2 = 75;
    s.intHanniMax2 = 190;
    s.bytHyaku3 = 1;
    s.bytIchi3 = 6;
    s.bytIchi4 = 0;
    s.bytHyaku5 = 1;
    s.bytJyu5 = 7;
    s.bytHyaku6 = 1;
    s.bytJyu6 = 5;
    s.bytHyaku7 = 1;
    s.bytJyu7 = 3;
    s.bytIchi7 = 0;
    s.intSosu = 156;
    s.bytSosuKakuritu = 1;
    s.bytSosuPer = 85;
    s.lngTryMax = 300000;
    s.bytKiguMode = 0;
    s.bytKiguPer = 85;
    s.bytKnkkGkMode = 0;
    s.bytKnkkGkKotei = 0;
    s.bytKnkkGkMin = 0;
    s.bytKnkkGkMax = 0;
    s.bytKnkkGkKisuMin = 0;
    s.bytKnkkGkKisuMax = 0;
    s.bytKnkkGkGusuMin = 0;
    s.bytKnkkGkGusuMax = 0;
    s.bytKnkkGkIchi = 2;
    s.bytKnkkGkJyu = 2;
    // Assigning an empty text pads the field to 56 blanks, so test it with trimmed(), not
    // isEmpty().
    s.strKnkkGkFks = QString();
    s.bytKnkkGkFksCnt = 0;
    s.bytKnkkGkPer = 85;
    s.bytKnkkMiniOn = 0;
    s.bytKnkkMini = 1;
    s.bytKnkkMiniPer = 85;
    s.bytKnkkMaxOn = 0;
    s.bytKnkkMax = 85;
    s.bytKnkkMaxPer = 85;
    s.bytKnkkSsOn1 = 0;
    s.bytKnkkSsOn2 = 0;
    s.bytKnkkSsOn3 = 0;
    s.bytKnkkSsOn4 = 0;
    s.bytKnkkSsOn5 = 0;
    s.bytKnkkSsMini1 = 1;
    s.bytKnkkSsMini2 = 1;
    s.bytKnkkSsMini3 = 1;
    s.bytKnkkSsMini4 = 1;
    s.bytKnkkSsMini5 = 1;
    s.bytKnkkSsMax1 = 38;
    s.bytKnkkSsMax2 = 38;
    s.bytKnkkSsMax3 = 38;
    s.bytKnkkSsMax4 = 38;
    s.bytKnkkSsMax5 = 38;
    s.bytKnkkSsPer = 85;
    s.bytDensyoMode = 0;
    s.bytDensyoPer = 85;
    s.bytRinsetuMode = 0;
    s.bytRinsetuPer = 85;
    s.bytAveUdMode = 0;
    s.bytAveUdPer = 85;
    s.bytJgiOn = 0;
    // Handlers run here see a half-reset record: fields above have defaults, those below still
    // hold old values. bytJgiOn is already 0, so the old strJgi is not in force meanwhile.
    if (pump)
        pump->doEvents();
    s.strJgi = QString();
    s.bytJgiPer = 85;
    s.bytKobetuOn = 0;
    s.bytKobetuCnt = 0;
    // Element i gets i + 1, giving 1 to 10; with bytKobetuCnt at 0, only element 0, the number 1,
    // would count.
    for (int i = 0; i < int(s.bytKobetu.size()); ++i)
        s.bytKobetu[i] = uint8_t(i + 1);
    s.bytKobetuPer = 85;
    s.bytKmrOn = 0;
    s.bytKmrPer = 85;
    s.bytMiniDemeMode = 0;
    s.bytMiniDemeHniMin = 1;
    s.bytMiniDemeHniMax = 19;
    s.bytMiniDemePer = 85;
    s.bytMaxDemeMode = 0;
    s.bytMaxDemeHniMin = 30;
    s.bytMaxDemeHniMax = 43;
    s.bytMaxDemePer = 85;
    s.bytBnsnMode = 0;
    // Two blocks: three of the six numbers in 1 to 21, leaving three above.
    s.bytBnsn2AEnd = 21;
    s.bytBnsn2ACnt = 3;
    s.bytBnsn3AEnd = 14;
    s.bytBnsn3CStart = 3;
    s.bytBnsn3ACnt = 2;
    s.bytBnsn3BCnt = 2;
    s.bytBnsnPer = 85;
    s.bytKakodemeOn = 1;
    s.bytKakodemePer = 100;
    s.bytKosuTab = 0;
    s.bytNoCheck = 0;
    s.intCheckCnt = 6000;
    s.bytListAdd = 0;
    s.bytTokeiMode = 0;
    s.intSelCnt = 30;
    s.bytDemeJoukenOn = 0;
    s.bytDemeJoukenPer = 50;
    s.bytDemeJoukenPos1 = 0;
    s.bytDemeJoukenPos2 = 0;
    s.bytDemeJoukenPos3 = 0;
    s.bytDemeJoukenPos4 = 0;
    s.bytDemeJoukenPos5 = 0;
    s.bytDemeJoukenPos6 = 0;
    s.bytDemeJoukenKisu1 = 0;
    s.bytDemeJoukenKisu2 = 0;
    s.bytDemeJoukenKisu3 = 0;
    s.bytDemeJoukenKisu4 = 0;
    s.bytDemeJoukenKisu5 = 0;
    s.bytDemeJoukenKisu6 = 0;
    s.bytDemeJoukenCnt = 0;
    s.intStreamKankaku = 5;
    s.intStreamKaisu = 50;
    s.bytStreamBig = 1;
    s.bytStreamBack = 0;
    s.bytStreamStep = 0;
    s.bytSdataJouken = 0;
    s.bytSdataColor = 0;
    s.bytSdataChusenColor = 0;
    s.bytSdataAveColor = 0;
    s.bytSdataKaisuIjou = 2;
    s.bytSdataKaisuIka = 1;
    s.bytSdataShimo1 = 0;
    s.bytSdataJyu = 5;
    s.bytSdataWa = 8;
    s.bytSdataKetasu = 3;
    s.bytSdataHanniMin = 255;
    s.strSdataSosuIgai.clear();
    s.strSdataShimo1Igai.clear();
    s.strSdataFukumu.clear();
    s.intSdataIkkatsu = 1;
    s.bytSdataAddMode = 0;
    s.bytSdataAddX = 1;
    s.bytSdataPmColor = 0;
    s.intSdataPmX = 1;
    s.bytTkLoop = 10;
    s.bytTkPlus = 10;
    s.bytTkMinus = 10;
    s.bytTkSet = 10;
    s.intTkIjou = 1;
    s.intEstIjou = 21;
    s.bytEstJoui = 32;
    s.bytEstKyouchou = 18;
    s.bytDmhRuler = 1;
    s.bytDmhTate = 0;
    s.bytDmhYoko = 0;
    s.bytDmhCellColor = 0;
    s.bytDmhMaruColor = 0;
    s.bytDmhJouken = 1;
    s.bytDmhJoukenShow = 1;
    s.bytJknSearchAll = 0;
    s.bytJknPaintColor = 0;
    s.bytGetureiMin = 1;
    s.bytGetureiMax = 29;
    s.bytKensakuJouken = 0;
    s.bytKensakuKoumokuSosu = 4;
    s.bytKensakuKoumokuKosu = 5;
    // Not in the settings file, but reset with the defaults all the same.
    s.bytWordNum = 5;
    s.lngRendaWait = 1000;
    s.bytStreamItem = 0;
}

// Switches and counters such as bytKobetuCnt and bytJgiCnt stay unchanged, so they no longer
// describe the arrays afterwards. Of the five, prcAppDataDefault refills only bytKobetu.
void eraseEndArrays(AppState& s)
{
    s.bytKobetu.fill(0);
    s.bytUpNum.fill(0);
    // A default FixedString<2> is two blanks, so erased entries keep their fixed length.
    s.strJgiNum.fill(FixedString<2>());
    s.bytKmr.fill(0);
    s.bytDmhMark.fill(0);
}

} // namespace hk
