/*
 * Loads and saves the settings as one line of AppData.dat: 259 fields, the last closed by "@" and
 * the others by "#". The table kFields ties field numbers to AppState members, and parsing,
 * building and byte keeping all walk it in order. prcAppDataOpen() takes the defaults when there
 * is no file and goes through failurePath() when one cannot be read or parsed. prcAppDataSave()
 * builds the line from the same state. The two share app.appDataKeptFields: text fields that a
 * save would write with other bytes are remembered on load and put back while their text is
 * unchanged.
 */
#include "core/settings.h"

#include "core/app.h"
#include "core/msg.h"
#include "core/waits.h"
#include "platform/textfile.h"
#include "platform/vbfunc.h"

#include <QFileInfo>

namespace hk {

namespace {

// Fields 1..181 convert leniently (the leading number of the text), 182..258 strictly.
constexpr int kLastLenientField = 181;
// A field's text must fit before a separator found within the first 255 characters.
constexpr int kMaxFieldChars = 254;

// The file carries no names, so the order of the rows is its format: inserting or moving a row
// shifts the meaning of the later fields in existing files. The kind must match the member's type,
// since ref gives a bare void* that is cast by kind: Byte to uint8_t, Integer to int16_t, Long to
// int32_t, Text to QString. The loops below test for number 259 to choose the "@", so a longer
// table needs those tests changed too. A member listed twice, as bytHyaku3 at 9 and 11, is written
// twice, and the later field wins on load.
const std::vector<AppDataField> kFields = {
    {1, FieldKind::Byte, "bytDataMode", [](AppState& s) -> void* { return &s.bytDataMode; }},
    {2, FieldKind::Byte, "bytKigu0", [](AppState& s) -> void* { return &s.bytKigu0; }},
    {3, FieldKind::Byte, "bytKigu1", [](AppState& s) -> void* { return &s.bytKigu1; }},
    {4, FieldKind::Byte, "bytKigu6", [](AppState& s) -> void* { return &s.bytKigu6; }},
    {5, FieldKind::Integer, "intHanniMin1", [](AppState& s) -> void* { return &s.intHanniMin1; }},
    {6, FieldKind::Integer, "intHanniMax1", [](AppState& s) -> void* { return &s.intHanniMax1; }},
    {7, FieldKind::Integer, "intHanniMin2", [](AppState& s) -> void* { return &s.intHanniMin2; }},
    {8, FieldKind::Integer, "intHanniMax2", [](AppState& s) -> void* { return &s.intHanniMax2; }},
    {9, FieldKind::Byte, "bytHyaku3", [](AppState& s) -> void* { return &s.bytHyaku3; }},
    {10, FieldKind::Byte, "bytIchi3", [](AppState& s) -> void* { return &s.bytIchi3; }},
    {11, FieldKind::Byte, "bytHyaku3", [](AppState& s) -> void* { return &s.bytHyaku3; }},
    {12, FieldKind::Byte, "bytIchi3", [](AppState& s) -> void* { return &s.bytIchi3; }},
    {13, FieldKind::Byte, "bytHyaku5", [](AppState& s) -> void* { return &s.bytHyaku5; }},
    {14, FieldKind::Byte, "bytJyu5", [](AppState& s) -> void* { return &s.bytJyu5; }},
    {15, FieldKind::Byte, "bytHyaku6", [](AppState& s) -> void* { return &s.bytHyaku6; }},
    {16, FieldKind::Byte, "bytJyu6", [](AppState& s) -> void* { return &s.bytJyu6; }},
    {17, FieldKind::Byte, "bytHyaku7", [](AppState& s) -> void* { return &s.bytHyaku7; }},
    {18, FieldKind::Byte, "bytJyu7", [](AppState& s) -> void* { return &s.bytJyu7; }},
    {19, FieldKind::Byte, "bytIchi7", [](AppState& s) -> void* { return &s.bytIchi7; }},
    {20, FieldKind::Byte, "bytIchi4", [](AppState& s) -> void* { return &s.bytIchi4; }},
    {21, FieldKind::Long, "lngTryMax", [](AppState& s) -> void* { return &s.lngTryMax; }},
    {22, FieldKind::Byte, "bytKobetuCnt", [](AppState& s) -> void* { return &s.bytKobetuCnt; }},
    {23, FieldKind::Byte, "bytKobetu[0]", [](AppState& s) -> void* { return &s.bytKobetu[0]; }},
    {24, FieldKind::Byte, "bytKobetu[1]", [](AppState& s) -> void* { return &s.bytKobetu[1]; }},
    {25, FieldKind::Byte, "bytKobetu[2]", [](AppState& s) -> void* { return &s.bytKobetu[2]; }},
    {26, FieldKind::Byte, "bytKobetu[3]", [](AppState& s) -> void* { return &s.bytKobetu[3]; }},
    {27, FieldKind::Byte, "bytKobetu[4]", [](AppState& s) -> void* { return &s.bytKobetu[4]; }},
    {28, FieldKind::Byte, "bytKobetu[5]", [](AppState& s) -> void* { return &s.bytKobetu[5]; }},
    {29, FieldKind::Byte, "bytKobetu[6]", [](AppState& s) -> void* { return &s.bytKobetu[6]; }},
    {30, FieldKind::Byte, "bytKobetu[7]", [](AppState& s) -> void* { return &s.bytKobetu[7]; }},
    {31, FieldKind::Byte, "bytKobetu[8]", [](AppState& s) -> void* { return &s.bytKobetu[8]; }},
    {32, FieldKind::Byte, "bytKobetu[9]", [](AppState& s) -> void* { return &s.bytKobetu[9]; }},
    {33, FieldKind::Byte, "bytKobetuOn", [](AppState& s) -> void* { return &s.bytKobetuOn; }},
    {34, FieldKind::Byte, "bytKiguMode", [](AppState& s) -> void* { return &s.bytKiguMode; }},
    {35, FieldKind::Byte, "bytKnkkGkMode", [](AppState& s) -> void* { return &s.bytKnkkGkMode; }},
    {36, FieldKind::Byte, "bytTokeiMode", [](AppState& s) -> void* { return &s.bytTokeiMode; }},
    {37, FieldKind::Byte, "bytDensyoMode", [](AppState& s) -> void* { return &s.bytDensyoMode; }},
    {38, FieldKind::Byte, "bytKnkkMiniOn", [](AppState& s) -> void* { return &s.bytKnkkMiniOn; }},
    {39, FieldKind::Byte, "bytKnkkMini", [](AppState& s) -> void* { return &s.bytKnkkMini; }},
    {40, FieldKind::Byte, "bytKnkkMaxOn", [](AppState& s) -> void* { return &s.bytKnkkMaxOn; }},
    {41, FieldKind::Byte, "bytKnkkMax", [](AppState& s) -> void* { return &s.bytKnkkMax; }},
    {42, FieldKind::Byte, "bytJgiOn", [](AppState& s) -> void* { return &s.bytJgiOn; }},
    {43, FieldKind::Byte, "bytRinsetuMode", [](AppState& s) -> void* { return &s.bytRinsetuMode; }},
    {44, FieldKind::Byte, "bytKakodemeOn", [](AppState& s) -> void* { return &s.bytKakodemeOn; }},
    {45, FieldKind::Byte, "bytNoCheck", [](AppState& s) -> void* { return &s.bytNoCheck; }},
    {46, FieldKind::Byte, "bytListAdd", [](AppState& s) -> void* { return &s.bytListAdd; }},
    {47, FieldKind::Integer, "intCheckCnt", [](AppState& s) -> void* { return &s.intCheckCnt; }},
    {48, FieldKind::Byte, "bytKosuTab", [](AppState& s) -> void* { return &s.bytKosuTab; }},
    {49, FieldKind::Byte, "bytTokeiMode", [](AppState& s) -> void* { return &s.bytTokeiMode; }},
    {50, FieldKind::Byte, "bytKensakuJouken", [](AppState& s) -> void* { return &s.bytKensakuJouken; }},
    {51, FieldKind::Integer, "intSosu", [](AppState& s) -> void* { return &s.intSosu; }},
    {52, FieldKind::Byte, "bytSosuMode", [](AppState& s) -> void* { return &s.bytSosuMode; }},
    {53, FieldKind::Byte, "bytKnkkGkKotei", [](AppState& s) -> void* { return &s.bytKnkkGkKotei; }},
    {54, FieldKind::Byte, "bytKnkkGkMin", [](AppState& s) -> void* { return &s.bytKnkkGkMin; }},
    {55, FieldKind::Byte, "bytKnkkGkMax", [](AppState& s) -> void* { return &s.bytKnkkGkMax; }},
    {56, FieldKind::Byte, "bytKnkkGkKisuMin", [](AppState& s) -> void* { return &s.bytKnkkGkKisuMin; }},
    {57, FieldKind::Byte, "bytKnkkGkKisuMax", [](AppState& s) -> void* { return &s.bytKnkkGkKisuMax; }},
    {58, FieldKind::Byte, "bytKnkkGkGusuMin", [](AppState& s) -> void* { return &s.bytKnkkGkGusuMin; }},
    {59, FieldKind::Byte, "bytKnkkGkGusuMax", [](AppState& s) -> void* { return &s.bytKnkkGkGusuMax; }},
    {60, FieldKind::Integer, "intSelCnt", [](AppState& s) -> void* { return &s.intSelCnt; }},
    {61, FieldKind::Byte, "bytSdataJouken", [](AppState& s) -> void* { return &s.bytSdataJouken; }},
    {62, FieldKind::Byte, "bytSdataColor", [](AppState& s) -> void* { return &s.bytSdataColor; }},
    {63, FieldKind::Byte, "bytSdataChusenColor", [](AppState& s) -> void* { return &s.bytSdataChusenColor; }},
    {64, FieldKind::Byte, "bytSdataKaisuIjou", [](AppState& s) -> void* { return &s.bytSdataKaisuIjou; }},
    {65, FieldKind::Byte, "bytSdataShimo1", [](AppState& s) -> void* { return &s.bytSdataShimo1; }},
    {66, FieldKind::Byte, "bytSdataWa", [](AppState& s) -> void* { return &s.bytSdataWa; }},
    {67, FieldKind::Byte, "bytSdataKetasu", [](AppState& s) -> void* { return &s.bytSdataKetasu; }},
    {68, FieldKind::Byte, "bytYoubi", [](AppState& s) -> void* { return &s.bytYoubi; }},
    {69, FieldKind::Integer, "intSdataIkkatsu", [](AppState& s) -> void* { return &s.intSdataIkkatsu; }},
    {70, FieldKind::Byte, "bytMemoSave", [](AppState& s) -> void* { return &s.bytMemoSave; }},
    {71, FieldKind::Integer, "intEstIjou", [](AppState& s) -> void* { return &s.intEstIjou; }},
    {72, FieldKind::Byte, "bytNoSosu", [](AppState& s) -> void* { return &s.bytNoSosu; }},
    {73, FieldKind::Byte, "bytRandKotoba", [](AppState& s) -> void* { return &s.bytRandKotoba; }},
    {74, FieldKind::Fixed10, "strWord", [](AppState& s) -> void* { return &s.strWord; }},
    {75, FieldKind::Byte, "bytEstJoui", [](AppState& s) -> void* { return &s.bytEstJoui; }},
    {76, FieldKind::Byte, "bytRndMode", [](AppState& s) -> void* { return &s.bytRndMode; }},
    {77, FieldKind::Byte, "bytEstKyouchou", [](AppState& s) -> void* { return &s.bytEstKyouchou; }},
    {78, FieldKind::Byte, "bytTkLoop", [](AppState& s) -> void* { return &s.bytTkLoop; }},
    {79, FieldKind::Byte, "bytTkPlus", [](AppState& s) -> void* { return &s.bytTkPlus; }},
    {80, FieldKind::Byte, "bytTkMinus", [](AppState& s) -> void* { return &s.bytTkMinus; }},
    {81, FieldKind::Byte, "bytTkSet", [](AppState& s) -> void* { return &s.bytTkSet; }},
    {82, FieldKind::Byte, "bytNewSosu", [](AppState& s) -> void* { return &s.bytNewSosu; }},
    {83, FieldKind::Byte, "bytNewLo1", [](AppState& s) -> void* { return &s.bytNewLo1; }},
    {84, FieldKind::Byte, "bytNewHi1", [](AppState& s) -> void* { return &s.bytNewHi1; }},
    {85, FieldKind::Byte, "bytNewRate1", [](AppState& s) -> void* { return &s.bytNewRate1; }},
    {86, FieldKind::Byte, "bytNewLo2", [](AppState& s) -> void* { return &s.bytNewLo2; }},
    {87, FieldKind::Byte, "bytNewHi2", [](AppState& s) -> void* { return &s.bytNewHi2; }},
    {88, FieldKind::Byte, "bytNewRate2", [](AppState& s) -> void* { return &s.bytNewRate2; }},
    {89, FieldKind::Byte, "bytNewRate3", [](AppState& s) -> void* { return &s.bytNewRate3; }},
    {90, FieldKind::Byte, "bytSdataJyu", [](AppState& s) -> void* { return &s.bytSdataJyu; }},
    {91, FieldKind::Byte, "bytSdataAddMode", [](AppState& s) -> void* { return &s.bytSdataAddMode; }},
    {92, FieldKind::Byte, "bytSdataAddX", [](AppState& s) -> void* { return &s.bytSdataAddX; }},
    {93, FieldKind::Byte, "bytSdataPmColor", [](AppState& s) -> void* { return &s.bytSdataPmColor; }},
    {94, FieldKind::Integer, "intSdataPmX", [](AppState& s) -> void* { return &s.intSdataPmX; }},
    {95, FieldKind::Byte, "bytSdataKaisuIka", [](AppState& s) -> void* { return &s.bytSdataKaisuIka; }},
    {96, FieldKind::Byte, "bytSdataHanniMin", [](AppState& s) -> void* { return &s.bytSdataHanniMin; }},
    {97, FieldKind::Byte, "bytSdataHanniMax", [](AppState& s) -> void* { return &s.bytSdataHanniMax; }},
    {98, FieldKind::Byte, "bytMareMsg", [](AppState& s) -> void* { return &s.bytMareMsg; }},
    {99, FieldKind::Byte, "bytDrawNight", [](AppState& s) -> void* { return &s.bytDrawNight; }},
    {100, FieldKind::Byte, "bytRinsetuPer", [](AppState& s) -> void* { return &s.bytRinsetuPer; }},
    {101, FieldKind::Integer, "intDatasu", [](AppState& s) -> void* { return &s.intDatasu; }},
    {102, FieldKind::Byte, "bytWaitNum1", [](AppState& s) -> void* { return &s.bytWaitNum1; }},
    {103, FieldKind::Byte, "bytWaitNum2", [](AppState& s) -> void* { return &s.bytWaitNum2; }},
    {104, FieldKind::Byte, "bytWaitNum3", [](AppState& s) -> void* { return &s.bytWaitNum3; }},
    {105, FieldKind::Byte, "bytWaitNum4", [](AppState& s) -> void* { return &s.bytWaitNum4; }},
    {106, FieldKind::Byte, "bytWaitNum5", [](AppState& s) -> void* { return &s.bytWaitNum5; }},
    {107, FieldKind::Byte, "bytWaitNum6", [](AppState& s) -> void* { return &s.bytWaitNum6; }},
    {108, FieldKind::Byte, "bytWaitNum7", [](AppState& s) -> void* { return &s.bytWaitNum7; }},
    {109, FieldKind::Byte, "bytWaitNum8", [](AppState& s) -> void* { return &s.bytWaitNum8; }},
    {110, FieldKind::Byte, "bytWaitNum9", [](AppState& s) -> void* { return &s.bytWaitNum9; }},
    {111, FieldKind::Byte, "bytWaitNum10", [](AppState& s) -> void* { return &s.bytWaitNum10; }},
    {112, FieldKind::Byte, "bytWaitNumShow", [](AppState& s) -> void* { return &s.bytWaitNumShow; }},
    {113, FieldKind::Byte, "bytAveUdMode", [](AppState& s) -> void* { return &s.bytAveUdMode; }},
    {114, FieldKind::Byte, "bytKmrOn", [](AppState& s) -> void* { return &s.bytKmrOn; }},
    {115, FieldKind::Byte, "bytKmr[0]", [](AppState& s) -> void* { return &s.bytKmr[0]; }},
    {116, FieldKind::Byte, "bytKmr[1]", [](AppState& s) -> void* { return &s.bytKmr[1]; }},
    {117, FieldKind::Byte, "bytKmr[2]", [](AppState& s) -> void* { return &s.bytKmr[2]; }},
    {118, FieldKind::Byte, "bytKmr[3]", [](AppState& s) -> void* { return &s.bytKmr[3]; }},
    {119, FieldKind::Byte, "bytKmr[4]", [](AppState& s) -> void* { return &s.bytKmr[4]; }},
    {120, FieldKind::Byte, "bytKmr[5]", [](AppState& s) -> void* { return &s.bytKmr[5]; }},
    {121, FieldKind::Byte, "bytKmr[6]", [](AppState& s) -> void* { return &s.bytKmr[6]; }},
    {122, FieldKind::Byte, "bytKmr[7]", [](AppState& s) -> void* { return &s.bytKmr[7]; }},
    {123, FieldKind::Byte, "bytKmr[8]", [](AppState& s) -> void* { return &s.bytKmr[8]; }},
    {124, FieldKind::Byte, "bytKmr[9]", [](AppState& s) -> void* { return &s.bytKmr[9]; }},
    {125, FieldKind::Byte, "bytKmr[10]", [](AppState& s) -> void* { return &s.bytKmr[10]; }},
    {126, FieldKind::Byte, "bytKmr[11]", [](AppState& s) -> void* { return &s.bytKmr[11]; }},
    {127, FieldKind::Byte, "bytKmr[12]", [](AppState& s) -> void* { return &s.bytKmr[12]; }},
    {128, FieldKind::Byte, "bytKmr[13]", [](AppState& s) -> void* { return &s.bytKmr[13]; }},
    {129, FieldKind::Byte, "bytKmr[14]", [](AppState& s) -> void* { return &s.bytKmr[14]; }},
    {130, FieldKind::Byte, "bytKmr[15]", [](AppState& s) -> void* { return &s.bytKmr[15]; }},
    {131, FieldKind::Byte, "bytKmr[16]", [](AppState& s) -> void* { return &s.bytKmr[16]; }},
    {132, FieldKind::Byte, "bytKmr[17]", [](AppState& s) -> void* { return &s.bytKmr[17]; }},
    {133, FieldKind::Byte, "bytKmr[18]", [](AppState& s) -> void* { return &s.bytKmr[18]; }},
    {134, FieldKind::Byte, "bytKmr[19]", [](AppState& s) -> void* { return &s.bytKmr[19]; }},
    {135, FieldKind::Byte, "bytKmr[20]", [](AppState& s) -> void* { return &s.bytKmr[20]; }},
    {136, FieldKind::Byte, "bytKmr[21]", [](AppState& s) -> void* { return &s.bytKmr[21]; }},
    {137, FieldKind::Byte, "bytKmr[22]", [](AppState& s) -> void* { return &s.bytKmr[22]; }},
    {138, FieldKind::Byte, "bytKmr[23]", [](AppState& s) -> void* { return &s.bytKmr[23]; }},
    {139, FieldKind::Byte, "bytKmr[24]", [](AppState& s) -> void* { return &s.bytKmr[24]; }},
    {140, FieldKind::Byte, "bytKmr[25]", [](AppState& s) -> void* { return &s.bytKmr[25]; }},
    {141, FieldKind::Byte, "bytKmr[26]", [](AppState& s) -> void* { return &s.bytKmr[26]; }},
    {142, FieldKind::Byte, "bytKmr[27]", [](AppState& s) -> void* { return &s.bytKmr[27]; }},
    {143, FieldKind::Byte, "bytKmr[28]", [](AppState& s) -> void* { return &s.bytKmr[28]; }},
    {144, FieldKind::Byte, "bytKmr[29]", [](AppState& s) -> void* { return &s.bytKmr[29]; }},
    {145, FieldKind::Byte, "bytKmr[30]", [](AppState& s) -> void* { return &s.bytKmr[30]; }},
    {146, FieldKind::Byte, "bytKmr[31]", [](AppState& s) -> void* { return &s.bytKmr[31]; }},
    {147, FieldKind::Byte, "bytKmr[32]", [](AppState& s) -> void* { return &s.bytKmr[32]; }},
    {148, FieldKind::Byte, "bytKmr[33]", [](AppState& s) -> void* { return &s.bytKmr[33]; }},
    {149, FieldKind::Byte, "bytKmr[34]", [](AppState& s) -> void* { return &s.bytKmr[34]; }},
    {150, FieldKind::Byte, "bytKmr[35]", [](AppState& s) -> void* { return &s.bytKmr[35]; }},
    {151, FieldKind::Byte, "bytKmr[36]", [](AppState& s) -> void* { return &s.bytKmr[36]; }},
    {152, FieldKind::Byte, "bytKmr[37]", [](AppState& s) -> void* { return &s.bytKmr[37]; }},
    {153, FieldKind::Byte, "bytKmr[38]", [](AppState& s) -> void* { return &s.bytKmr[38]; }},
    {154, FieldKind::Byte, "bytKmr[39]", [](AppState& s) -> void* { return &s.bytKmr[39]; }},
    {155, FieldKind::Byte, "bytKmr[40]", [](AppState& s) -> void* { return &s.bytKmr[40]; }},
    {156, FieldKind::Byte, "bytKmr[41]", [](AppState& s) -> void* { return &s.bytKmr[41]; }},
    {157, FieldKind::Byte, "bytKmr[42]", [](AppState& s) -> void* { return &s.bytKmr[42]; }},
    {158, FieldKind::Byte, "bytYosoKaisu", [](AppState& s) -> void* { return &s.bytYosoKaisu; }},
    {159, FieldKind::Byte, "bytCsvOut", [](AppState& s) -> void* { return &s.bytCsvOut; }},
    {160, FieldKind::Byte, "bytMemoTemae", [](AppState& s) -> void* { return &s.bytMemoTemae; }},
    {161, FieldKind::Byte, "bytKnkkGkIchi", [](AppState& s) -> void* { return &s.bytKnkkGkIchi; }},
    {162, FieldKind::Byte, "bytKnkkGkJyu", [](AppState& s) -> void* { return &s.bytKnkkGkJyu; }},
    {163, FieldKind::Byte, "bytKnkkGkFksCnt", [](AppState& s) -> void* { return &s.bytKnkkGkFksCnt; }},
    {164, FieldKind::Byte, "bytHelpIE", [](AppState& s) -> void* { return &s.bytHelpIE; }},
    {165, FieldKind::Integer, "intTkIjou", [](AppState& s) -> void* { return &s.intTkIjou; }},
    {166, FieldKind::Byte, "bytDmhRuler", [](AppState& s) -> void* { return &s.bytDmhRuler; }},
    {167, FieldKind::Byte, "bytDmhTate", [](AppState& s) -> void* { return &s.bytDmhTate; }},
    {168, FieldKind::Byte, "bytDmhYoko", [](AppState& s) -> void* { return &s.bytDmhYoko; }},
    {169, FieldKind::Byte, "bytDmhCellColor", [](AppState& s) -> void* { return &s.bytDmhCellColor; }},
    {170, FieldKind::Byte, "bytJknSearchAll", [](AppState& s) -> void* { return &s.bytJknSearchAll; }},
    {171, FieldKind::Byte, "bytJknPaintColor", [](AppState& s) -> void* { return &s.bytJknPaintColor; }},
    {172, FieldKind::Byte, "bytDmhJouken", [](AppState& s) -> void* { return &s.bytDmhJouken; }},
    {173, FieldKind::Byte, "bytDmhJoukenShow", [](AppState& s) -> void* { return &s.bytDmhJoukenShow; }},
    {174, FieldKind::Byte, "bytShuffleType", [](AppState& s) -> void* { return &s.bytShuffleType; }},
    {175, FieldKind::Integer, "intFromKaisu", [](AppState& s) -> void* { return &s.intFromKaisu; }},
    {176, FieldKind::Byte, "bytGetureiMin", [](AppState& s) -> void* { return &s.bytGetureiMin; }},
    {177, FieldKind::Byte, "bytGetureiMax", [](AppState& s) -> void* { return &s.bytGetureiMax; }},
    {178, FieldKind::Text, "strSdataSosuIgai", [](AppState& s) -> void* { return &s.strSdataSosuIgai; }},
    {179, FieldKind::Text, "strSdataShimo1Igai", [](AppState& s) -> void* { return &s.strSdataShimo1Igai; }},
    {180, FieldKind::Text, "strSdataFukumu", [](AppState& s) -> void* { return &s.strSdataFukumu; }},
    {181, FieldKind::Fixed56, "strKnkkGkFks", [](AppState& s) -> void* { return &s.strKnkkGkFks; }},
    {182, FieldKind::Byte, "bytTemae", [](AppState& s) -> void* { return &s.bytTemae; }},
    {183, FieldKind::Byte, "bytKnkkSsOn1", [](AppState& s) -> void* { return &s.bytKnkkSsOn1; }},
    {184, FieldKind::Byte, "bytKnkkSsOn2", [](AppState& s) -> void* { return &s.bytKnkkSsOn2; }},
    {185, FieldKind::Byte, "bytKnkkSsOn3", [](AppState& s) -> void* { return &s.bytKnkkSsOn3; }},
    {186, FieldKind::Byte, "bytKnkkSsOn4", [](AppState& s) -> void* { return &s.bytKnkkSsOn4; }},
    {187, FieldKind::Byte, "bytKnkkSsOn5", [](AppState& s) -> void* { return &s.bytKnkkSsOn5; }},
    {188, FieldKind::Byte, "bytKnkkSsMini1", [](AppState& s) -> void* { return &s.bytKnkkSsMini1; }},
    {189, FieldKind::Byte, "bytKnkkSsMini2", [](AppState& s) -> void* { return &s.bytKnkkSsMini2; }},
    {190, FieldKind::Byte, "bytKnkkSsMini3", [](AppState& s) -> void* { return &s.bytKnkkSsMini3; }},
    {191, FieldKind::Byte, "bytKnkkSsMini4", [](AppState& s) -> void* { return &s.bytKnkkSsMini4; }},
    {192, FieldKind::Byte, "bytKnkkSsMini5", [](AppState& s) -> void* { return &s.bytKnkkSsMini5; }},
    {193, FieldKind::Byte, "bytKnkkSsMax1", [](AppState& s) -> void* { return &s.bytKnkkSsMax1; }},
    {194, FieldKind::Byte, "bytKnkkSsMax2", [](AppState& s) -> void* { return &s.bytKnkkSsMax2; }},
    {195, FieldKind::Byte, "bytKnkkSsMax3", [](AppState& s) -> void* { return &s.bytKnkkSsMax3; }},
    {196, FieldKind::Byte, "bytKnkkSsMax4", [](AppState& s) -> void* { return &s.bytKnkkSsMax4; }},
    {197, FieldKind::Byte, "bytKnkkSsMax5", [](AppState& s) -> void* { return &s.bytKnkkSsMax5; }},
    {198, FieldKind::Byte, "bytDensyoPer", [](AppState& s) -> void* { return &s.bytDensyoPer; }},
    {199, FieldKind::Byte, "bytJgiPer", [](AppState& s) -> void* { return &s.bytJgiPer; }},
    {200, FieldKind::Byte, "bytKakodemePer", [](AppState& s) -> void* { return &s.bytKakodemePer; }},
    {201, FieldKind::Byte, "bytKnkkGkPer", [](AppState& s) -> void* { return &s.bytKnkkGkPer; }},
    {202, FieldKind::Byte, "bytKnkkSsPer", [](AppState& s) -> void* { return &s.bytKnkkSsPer; }},
    {203, FieldKind::Byte, "bytKmrPer", [](AppState& s) -> void* { return &s.bytKmrPer; }},
    {204, FieldKind::Byte, "bytAveUdPer", [](AppState& s) -> void* { return &s.bytAveUdPer; }},
    {205, FieldKind::Byte, "bytKiguPer", [](AppState& s) -> void* { return &s.bytKiguPer; }},
    {206, FieldKind::Byte, "bytKnkkMiniPer", [](AppState& s) -> void* { return &s.bytKnkkMiniPer; }},
    {207, FieldKind::Byte, "bytKnkkMaxPer", [](AppState& s) -> void* { return &s.bytKnkkMaxPer; }},
    {208, FieldKind::Byte, "bytKobetuPer", [](AppState& s) -> void* { return &s.bytKobetuPer; }},
    {209, FieldKind::Byte, "bytSosuPer", [](AppState& s) -> void* { return &s.bytSosuPer; }},
    {210, FieldKind::Byte, "bytSosuKakuritu", [](AppState& s) -> void* { return &s.bytSosuKakuritu; }},
    {211, FieldKind::Byte, "bytMiniDemeMode", [](AppState& s) -> void* { return &s.bytMiniDemeMode; }},
    {212, FieldKind::Byte, "bytMaxDemeMode", [](AppState& s) -> void* { return &s.bytMaxDemeMode; }},
    {213, FieldKind::Byte, "bytMiniDemeHniMin", [](AppState& s) -> void* { return &s.bytMiniDemeHniMin; }},
    {214, FieldKind::Byte, "bytMiniDemeHniMax", [](AppState& s) -> void* { return &s.bytMiniDemeHniMax; }},
    {215, FieldKind::Byte, "bytMaxDemeHniMin", [](AppState& s) -> void* { return &s.bytMaxDemeHniMin; }},
    {216, FieldKind::Byte, "bytMaxDemeHniMax", [](AppState& s) -> void* { return &s.bytMaxDemeHniMax; }},
    {217, FieldKind::Byte, "bytMiniDemePer", [](AppState& s) -> void* { return &s.bytMiniDemePer; }},
    {218, FieldKind::Text, "strMiniDemeFks", [](AppState& s) -> void* { return &s.strMiniDemeFks; }},
    {219, FieldKind::Text, "strMaxDemeFks", [](AppState& s) -> void* { return &s.strMaxDemeFks; }},
    {220, FieldKind::Byte, "bytMaxDemePer", [](AppState& s) -> void* { return &s.bytMaxDemePer; }},
    {221, FieldKind::Integer, "intRndDegree", [](AppState& s) -> void* { return &s.intRndDegree; }},
    {222, FieldKind::Integer, "intLogMax", [](AppState& s) -> void* { return &s.intLogMax; }},
    {223, FieldKind::Byte, "bytRenda", [](AppState& s) -> void* { return &s.bytRenda; }},
    {224, FieldKind::Integer, "intRendaBai", [](AppState& s) -> void* { return &s.intRendaBai; }},
    {225, FieldKind::Byte, "bytBnsnMode", [](AppState& s) -> void* { return &s.bytBnsnMode; }},
    {226, FieldKind::Byte, "bytBnsnPer", [](AppState& s) -> void* { return &s.bytBnsnPer; }},
    {227, FieldKind::Byte, "bytBnsn2AEnd", [](AppState& s) -> void* { return &s.bytBnsn2AEnd; }},
    {228, FieldKind::Byte, "bytBnsn3AEnd", [](AppState& s) -> void* { return &s.bytBnsn3AEnd; }},
    {229, FieldKind::Byte, "bytBnsn3CStart", [](AppState& s) -> void* { return &s.bytBnsn3CStart; }},
    {230, FieldKind::Byte, "bytBnsn2ACnt", [](AppState& s) -> void* { return &s.bytBnsn2ACnt; }},
    {231, FieldKind::Byte, "bytBnsn3ACnt", [](AppState& s) -> void* { return &s.bytBnsn3ACnt; }},
    {232, FieldKind::Byte, "bytSdataAveColor", [](AppState& s) -> void* { return &s.bytSdataAveColor; }},
    {233, FieldKind::Byte, "bytSound", [](AppState& s) -> void* { return &s.bytSound; }},
    {234, FieldKind::Integer, "intStreamKankaku", [](AppState& s) -> void* { return &s.intStreamKankaku; }},
    {235, FieldKind::Integer, "intStreamKaisu", [](AppState& s) -> void* { return &s.intStreamKaisu; }},
    {236, FieldKind::Byte, "bytKensakuKoumokuSosu", [](AppState& s) -> void* { return &s.bytKensakuKoumokuSosu; }},
    {237, FieldKind::Byte, "bytKensakuKoumokuKosu", [](AppState& s) -> void* { return &s.bytKensakuKoumokuKosu; }},
    {238, FieldKind::Byte, "bytDmhMaruColor", [](AppState& s) -> void* { return &s.bytDmhMaruColor; }},
    {239, FieldKind::Byte, "bytDemeJoukenOn", [](AppState& s) -> void* { return &s.bytDemeJoukenOn; }},
    {240, FieldKind::Byte, "bytDemeJoukenPer", [](AppState& s) -> void* { return &s.bytDemeJoukenPer; }},
    {241, FieldKind::Byte, "bytDemeJoukenPos1", [](AppState& s) -> void* { return &s.bytDemeJoukenPos1; }},
    {242, FieldKind::Byte, "bytDemeJoukenPos2", [](AppState& s) -> void* { return &s.bytDemeJoukenPos2; }},
    {243, FieldKind::Byte, "bytDemeJoukenPos3", [](AppState& s) -> void* { return &s.bytDemeJoukenPos3; }},
    {244, FieldKind::Byte, "bytDemeJoukenPos4", [](AppState& s) -> void* { return &s.bytDemeJoukenPos4; }},
    {245, FieldKind::Byte, "bytDemeJoukenPos5", [](AppState& s) -> void* { return &s.bytDemeJoukenPos5; }},
    {246, FieldKind::Byte, "bytDemeJoukenPos6", [](AppState& s) -> void* { return &s.bytDemeJoukenPos6; }},
    {247, FieldKind::Byte, "bytDemeJoukenKisu1", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu1; }},
    {248, FieldKind::Byte, "bytDemeJoukenKisu2", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu2; }},
    {249, FieldKind::Byte, "bytDemeJoukenKisu3", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu3; }},
    {250, FieldKind::Byte, "bytDemeJoukenKisu4", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu4; }},
    {251, FieldKind::Byte, "bytDemeJoukenKisu5", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu5; }},
    {252, FieldKind::Byte, "bytDemeJoukenKisu6", [](AppState& s) -> void* { return &s.bytDemeJoukenKisu6; }},
    {253, FieldKind::Byte, "bytDemeJoukenCnt", [](AppState& s) -> void* { return &s.bytDemeJoukenCnt; }},
    {254, FieldKind::Byte, "bytBnsn3BCnt", [](AppState& s) -> void* { return &s.bytBnsn3BCnt; }},
    {255, FieldKind::Byte, "bytStreamBig", [](AppState& s) -> void* { return &s.bytStreamBig; }},
    {256, FieldKind::Byte, "bytStreamBack", [](AppState& s) -> void* { return &s.bytStreamBack; }},
    {257, FieldKind::Byte, "bytStreamStep", [](AppState& s) -> void* { return &s.bytStreamStep; }},
    {258, FieldKind::Byte, "bytBgBlack", [](AppState& s) -> void* { return &s.bytBgBlack; }},
    {259, FieldKind::Fixed56, "strJgi", [](AppState& s) -> void* { return &s.strJgi; }},
};

// Blanks are trimmed after the separators are dropped and the text is cut, as
// either can leave a blank at an edge that the next save would trim: a file
// opened and saved again unchanged would not keep its bytes.
QString textForFile(QString t, QString (*trim)(const QString&))
{
    // Separators must go because nextField() splits at the first one and knows no escape: a "#"
    // left inside field 74 would end it early and shift the fields after it. Line breaks go too,
    // as the loader reads only the first line. "ab#c@" comes out as "abc".
    t.remove(QLatin1Char('#'));
    t.remove(QLatin1Char('@'));
    t.remove(QLatin1Char('\r'));
    t.remove(QLatin1Char('\n'));
    // The inner trim runs before the cut, so with trimBoth leading blanks do not use up the 254
    // characters; the outer one removes a blank the cut exposes. A text of 300 characters with a
    // single blank at the 254th ends up 253 long.
    return trim(trim(t).left(kMaxFieldChars));
}

// For Text and Fixed56 fields. QString::trimmed() drops tabs and other white space at both ends,
// not only blanks.
QString trimBoth(const QString& t) { return t.trimmed(); }
// For the Fixed10 field strWord: only the end is trimmed, so a leading blank stays part of the
// saved word.
QString trimEnd(const QString& t) { return vbRTrim(t); }

// Turns one member into the text the file holds for it, without the separator. Both line builders
// write it, and keepInexactFields() calls it to learn what a save would produce, so a change of
// format here reaches all three.
QString fieldText(const AppDataField& f, const AppState& cs)
{
    AppState& s = const_cast<AppState&>(cs);  // ref() only hands out the address
    void* p = f.ref(s);
    switch (f.kind) {
    // QString::number() has no overload for uint8_t, so the value is promoted to int and comes out
    // as digits: 7 gives "7", not a character.
    case FieldKind::Byte: return QString::number(*static_cast<uint8_t*>(p));
    case FieldKind::Integer: return QString::number(*static_cast<int16_t*>(p));
    case FieldKind::Long: return QString::number(*static_cast<int32_t*>(p));
    case FieldKind::Text: return textForFile(*static_cast<QString*>(p), trimBoth);
    case FieldKind::Fixed10: return textForFile(static_cast<FixedString<10>*>(p)->str(), trimEnd);
    case FieldKind::Fixed56: return textForFile(static_cast<FixedString<56>*>(p)->str(), trimBoth);
    }
    // Reached only by a kind with no case above; its field would be written empty.
    return QString();
}

// Stores a converted number, or refuses an empty optional. T comes from the converter's result,
// not from the member, so the converter has to match the member's width: an int16_t written
// through a pointer to a uint8_t would overwrite the byte next to it.
template <typename T>
bool storeNumber(std::optional<T> v, void* p)
{
    // A refused value leaves the member as it was; the false travels up through storeField() to
    // parseAppDataLine(), which stops there.
    if (!v)
        return false;
    *static_cast<T*>(p) = *v;
    return true;
}

// The reverse of fieldText(): converts the text of one field and stores it in its member. A number
// can fail, and then the whole line counts as unreadable; the text kinds accept whatever was read,
// an empty field included.
bool storeField(const AppDataField& f, AppState& s, const QString& text)
{
    void* p = f.ref(s);
    // The two ways differ on text that is not a plain number: for "12abc" a lenient field takes
    // the leading 12, while a strict one hands the whole text to the converter. The field's number
    // decides, so renumbering a field can change what it accepts.
    const bool lenient = f.no <= kLastLenientField;
    switch (f.kind) {
    case FieldKind::Byte:
        return storeNumber(lenient ? vbCByte(vbVal(text)) : vbCByte(text), p);
    case FieldKind::Integer:
        return storeNumber(lenient ? vbCInt(vbVal(text)) : vbCInt(text), p);
    case FieldKind::Long:
        return storeNumber(lenient ? vbCLng(vbVal(text)) : vbCLng(text), p);
    case FieldKind::Text:
        *static_cast<QString*>(p) = text;
        return true;
    case FieldKind::Fixed10:
        *static_cast<FixedString<10>*>(p) = text;
        return true;
    case FieldKind::Fixed56:
        *static_cast<FixedString<56>*>(p) = text;
        return true;
    }
    return false;
}

// Cuts the next field off rest at the first sep. False when there is none within reach.
bool nextField(QString& rest, QChar sep, QString* text)
{
    // The reach counts the separator itself: one at index 254 closes a field of 254 characters and
    // is accepted, one at index 255 is refused. textForFile() cuts to the same limit, so what it
    // writes stays within reach. A separator at index 0 is a valid empty field.
    const qsizetype idx = rest.indexOf(sep);
    if (idx < 0 || idx + 1 > kMaxFieldChars + 1)
        return false;
    *text = rest.left(idx);
    // The separator goes with the field, so rest now starts at the next one. On failure neither
    // rest nor *text has changed.
    rest.remove(0, idx + 1);
    return true;
}

// The name is joined as it is, so strAppPath has to end with a directory separator.
QString appDataPath(const AppState& s) { return s.strAppPath + QStringLiteral("AppData.dat"); }

// Everything before the first CR or LF, or the whole text when there is neither. It is a template
// so that the decoded QString and the raw QByteArray are cut by the same rule, which
// keepInexactFields() needs to walk both side by side.
template <typename Text>
Text firstLineOf(const Text& text, typename Text::value_type cr, typename Text::value_type lf)
{
    qsizetype end = text.indexOf(cr);
    const qsizetype l = text.indexOf(lf);
    // Takes the LF when there is no CR or when the LF comes earlier. In "ab\r\ncd" the CR at 2
    // wins over the LF at 3; in "ab\ncd\r" the LF at 2 replaces the CR at 5. With neither, end
    // stays -1.
    if (end < 0 || (l >= 0 && l < end))
        end = l;
    return end < 0 ? text : text.left(end);
}

QString firstLine(const QString& text) { return firstLineOf(text, QChar(u'\r'), QChar(u'\n')); }

// The kinds stored as text. Byte keeping is limited to them, because the other kinds are written
// anew as digits and have no text that an encoding could change.
bool isTextField(const AppDataField& f)
{
    return f.kind == FieldKind::Text || f.kind == FieldKind::Fixed10 || f.kind == FieldKind::Fixed56;
}

// Remembers, for each text field whose bytes the saver would not write again, the
// text it loaded as and those bytes. Neither "#" nor "@" is ever part of a CP932 or
// UTF-8 multi-byte character, so the fields split alike in bytes and in text; a
// field whose bytes do not decode to its text on their own is not kept. True when
// a kept field lost bytes that could not be decoded.
bool keepInexactFields(App& app, const QByteArray& bytes, const DecodedText& decoded, const QString& line)
{
    // parseAppDataLine() must already have filled app.st from this same line: fieldText() below
    // reads the members, not the line.
    bool lost = false;
    QByteArray raw = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    raw = firstLineOf(raw, '\r', '\n');
    QString rest = line;
    // Each turn cuts the same field off both copies, so raw and rest stay aligned. Numeric fields
    // are cut as well before they are skipped; leaving one in place would pair the later bytes
    // with the wrong field.
    for (const AppDataField& f : kFields) {
        const bool last = f.no == 259;
        const qsizetype bi = raw.indexOf(last ? '@' : '#');
        const qsizetype ti = rest.indexOf(last ? QLatin1Char('@') : QLatin1Char('#'));
        // The text has already been parsed in full, so this stop is for bytes that do not split
        // like it. What was kept up to here stays kept.
        if (bi < 0 || ti < 0)
            return lost;
        const QByteArray fieldBytes = raw.left(bi);
        const QString loaded = rest.left(ti);
        raw.remove(0, bi + 1);
        rest.remove(0, ti + 1);
        if (!isTextField(f))
            continue;
        // Decoded alone, with the encoding found for the whole file. A difference from the loaded
        // text means these bytes cannot be matched to the field with certainty, and putting them
        // back later could write something else.
        const QString alone = decoded.utf8 ? QString::fromUtf8(fieldBytes) : fromCp932(fieldBytes);
        if (alone != loaded)
            continue;
        const QString saved = fieldText(f, app.st);
        // Kept whenever the CP932 form of the saved text is not what stands in the file. In a
        // UTF-8 file "あ" is E3 81 82 but its CP932 form is 82 A0, so such a field is kept although
        // nothing was lost.
        if (toCp932(saved) != fieldBytes) {
            // The text stored is the one fieldText() gives, after dropping separators and
            // trimming, not the loaded one: buildAppDataBytes() compares it with a later
            // fieldText() to decide whether the bytes still apply.
            app.appDataKeptFields.insert(f.no, {saved, fieldBytes});
            // U+FFFD marks a byte that could not be decoded; this alone leads to the message in
            // prcAppDataOpen().
            lost = lost || loaded.contains(QChar::ReplacementCharacter);
        }
    }
    return lost;
}

// The common way out when the settings cannot be read or parsed: closes the wait dialog and the
// info window, tells the user, sets the defaults and drops the history in memory. It is needed
// after a partial parse too, which may have filled some members before it failed.
void failurePath(App& app)
{
    AppState& s = app.st;
    unloadWait(app);
    // The hook may be unset, so it is tested along with the flag before the call.
    if (s.bytInfoOpen == 1 && app.hideInfo)
        app.hideInfo();
    // Told once: bytAppDataErr becomes 1 below, so a later failure with the flag still set goes to
    // the defaults without a box. An ending program shows none either.
    if (s.bytAppDataErr == 0 && s.bytEnd == 0)
        msgBox(app, QStringLiteral("アプリケーションデータを開けませんでした、デフォルトの値を設定します。"),
               MsgIcon::Exclamation);
    s.bytAppDataErr = 1;
    prcAppDataDefault(s, app.svc.pump);

    // The history in memory is dropped, but the history file is kept: it is
    // checked on its own when it is loaded (a damaged one is fetched again), and
    // emptying it here would leave a user without a connection with no history.
    s.strDemeData.clear();
    // Set after prcAppDataDefault(), so this 0 stands whatever that gave the field.
    s.bytDrawNight = 0;

    // The box and the pump handed to prcAppDataDefault() can let events run, so the program may
    // have begun to end since this function was entered. The wait dialog is then unloaded once
    // more, and the main window after it when its hook is set.
    if (s.bytEnd == 1) {
        unloadWait(app);
        if (app.unloadMain)
            app.unloadMain();
    }
}

} // namespace

// Hands out the table itself, not a copy; it lives as long as the program and is const.
const std::vector<AppDataField>& appDataFields() { return kFields; }

// Joins the fields in table order. As textForFile() strips separators from text and numbers have
// none, the result holds exactly 258 "#" and one "@", which comes last. No line break is added.
QString buildAppDataLine(const AppState& s)
{
    QString line;
    line.reserve(1200);
    for (const AppDataField& f : kFields) {
        line += fieldText(f, s);
        line += f.no == 259 ? QLatin1Char('@') : QLatin1Char('#');
    }
    return line;
}

// Fills s field by field and returns true only when all 259 were read and stored. It writes
// straight into s, so after a failure the fields before the bad one already hold new values: a
// line that lacks only its "@" fails at field 259 with 258 stored. The caller must then set the
// state afresh, as prcAppDataOpen() does through failurePath(). pump may be null.
bool parseAppDataLine(AppState& s, const QString& line, IPump* pump)
{
    // A text without a single "#" is no settings line and is refused before s is touched.
    if (!line.contains(QLatin1Char('#')))
        return false;
    QString rest = line;
    QString text;
    for (const AppDataField& f : kFields) {
        // Lets events run during the load: at fields 1, 11, 21 and so on, and at every one of
        // 23..32 (bytKobetu) and 115..157 (bytKmr). Event handlers that run here see the fields
        // before this one loaded and the later ones not yet.
        if (pump && (f.no % 10 == 1 || (f.no >= 23 && f.no <= 32) || (f.no >= 115 && f.no <= 157)))
            pump->doEvents();
        // Only field 259 looks for the "@"; in the fields before it an "@" does not end anything.
        const QChar sep = f.no == 259 ? QLatin1Char('@') : QLatin1Char('#');
        if (!nextField(rest, sep, &text))
            return false;
        // A byte that is not CP932 was read as U+FFFD; only a field whose own
        // conversion fails on it fails. What follows the "@" is never looked at.
        if (!storeField(f, s, text))
            return false;
    }
    return true;
}

// The settings line as CP932 bytes, with kept fields put back as they were read. kept maps a field
// number to the text the field had after loading and the bytes that stood for it in the file, as
// keepInexactFields() recorded them.
QByteArray buildAppDataBytes(const AppState& s, const QHash<int, std::pair<QString, QByteArray>>& kept)
{
    // With nothing kept the line is converted in one go. The bytes are the same as field by field,
    // because CP932 carries no state from one character to the next.
    if (kept.isEmpty())
        return toCp932(buildAppDataLine(s));
    QByteArray line;
    line.reserve(1200);
    for (const AppDataField& f : kFields) {
        const QString text = fieldText(f, s);
        // The stored bytes apply only while the field's text is what it was after loading. If
        // field 74 held a byte that could not be decoded, editing field 51 leaves the bytes of 74
        // alone; editing 74 itself makes the comparison fail, and the new text is converted
        // instead.
        const auto it = kept.constFind(f.no);
        if (it != kept.constEnd() && it->first == text)
            line += it->second;
        else
            line += toCp932(text);
        line += f.no == 259 ? '@' : '#';
    }
    return line;
}

// Returns true when the file was written or left as it is, false when the write failed.
bool prcAppDataSave(App& app)
{
    doEvents(app);
    // Building the line runs no events, so it holds the settings of one moment; a change made
    // during the event pass that follows is not in it.
    const QByteArray line = buildAppDataBytes(app.st, app.appDataKeptFields);
    doEvents(app);
    // Written only when it holds something new: an unchanged file is left alone.
    QByteArray onDisk;
    // A file that is missing or cannot be read leaves there false, and the line is then written
    // whatever the comparisons would say.
    const bool there = readFileBytes(appDataPath(app.st), &onDisk);
    if (there && (onDisk == line || line == app.appDataAsLoaded))
        return true;
    return writeFileBytes(appDataPath(app.st), line);  // a failed write keeps the old file
}

// Three outcomes are told apart. No file, an empty one or a folder of that name gives the defaults
// without a message. A file that cannot be read or parsed goes through failurePath(). A good one
// fills app.st, and when its decoding was not exact, the bytes a save would change are remembered.
void prcAppDataOpen(App& app)
{
    AppState& s = app.st;
    doEvents(app);
    const QFileInfo fi(appDataPath(s));
    // Only a plain file is a settings file: anything else (a folder of that name)
    // is treated as no file at all.
    if (!fi.exists() || !fi.isFile() || fi.size() == 0) {
        // Having no settings yet, as on a first start, is not an error: this branch shows no box
        // and does not set bytAppDataErr.
        prcAppDataDefault(s, app.svc.pump);
        return;
    }
    QByteArray bytes;
    // Here a file with content exists but cannot be read, so the user is told, unlike above.
    if (!fi.isFile() || !readFileBytes(fi.filePath(), &bytes)) {
        failurePath(app);
        return;
    }
    const DecodedText decoded = decodeText(bytes);
    const QString first = firstLine(decoded.text);
    // On false app.st may be partly filled, so this return has to go through failurePath() to get
    // the defaults.
    if (!parseAppDataLine(s, first, app.svc.pump)) {
        failurePath(app);
        return;
    }
    // Cleared before the test for an exact decoding, so that an exact load does not leave entries
    // of an earlier one for buildAppDataBytes() to put back.
    app.appDataKeptFields.clear();
    app.appDataAsLoaded.clear();
    if (decoded.exact)
        return;
    const bool lost = keepInexactFields(app, bytes, decoded, first);
    // Built after the kept fields are in place, since it uses them: these are the bytes a save
    // would produce if no setting changed.
    app.appDataAsLoaded = buildAppDataBytes(s, app.appDataKeptFields);
    // Kept fields alone are no reason for a box, only a lost byte is: a UTF-8 file whose text
    // decodes in full passes in silence. The load still counts as successful, so bytAppDataErr is
    // not set and the loaded values stay.
    if (lost && s.bytEnd != 1) {
        unloadWait(app);
        msgBox(app,
               QStringLiteral("アプリケーションデータ（AppData.dat）の一部を正しく読み込めませんでした"
                              "（シフトJISとして読めないバイトがあります）。\n"
                              "読み込めなかった設定は、変更しない限りそのまま残します。"),
               MsgIcon::Exclamation);
    }
}

} // namespace hk
