#pragma once
// The settings file AppData.dat: one line of 259 fields in the application folder,
// fields 1..258 each followed by "#", field 259 by "@", no line end.

#include "core/appstate.h"

#include <QString>
#include <vector>

namespace hk {

struct App;
class IPump;

enum class FieldKind { Byte, Integer, Long, Text, Fixed10, Fixed56 };

struct AppDataField {
    int no;                       // 1..259
    FieldKind kind;
    const char* name;             // the variable, "bytKobetu[3]" for array elements
    void* (*ref)(AppState&);      // where the value lives
};

// The 259 fields in file order (fields 11/12 repeat bytHyaku3/bytIchi3, 49 repeats bytTokeiMode).
const std::vector<AppDataField>& appDataFields();

// Loads AppData.dat into app.st (defaults when it is missing or 0 bytes; the failure
// path on anything unreadable: message, defaults, history file emptied).
void prcAppDataOpen(App& app);
// Writes AppData.dat from app.st (not when the file holds it already). False when
// the write failed; the old file is then left as it was.
bool prcAppDataSave(App& app);

// The file's line as prcAppDataSave writes it. Saved texts lose "#", "@" and line
// breaks and are cut to 254 characters, so the line always reads back.
QString buildAppDataLine(const AppState& s);
// Reads a first line into s, field by field, as prcAppDataOpen does. On failure
// returns false; the fields before the failing one keep what was read.
bool parseAppDataLine(AppState& s, const QString& line, IPump* pump = nullptr);

} // namespace hk
