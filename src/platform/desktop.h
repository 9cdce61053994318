#pragma once
// What a run sets up on the desktop before its first window: the program's one
// face, and Qt's own texts in Japanese, so that the platform's file dialogs and
// standard buttons speak the program's language.

class QApplication;

namespace hk {

// The whole set-up, as the program's entry point runs it.
void setUpDesktop(QApplication& app);

// Loads Qt's Japanese translations from the folder Qt was installed with; false
// when that machine has none (the platform's texts then stay in English).
bool loadQtJapanese(QApplication& app);

} // namespace hk
