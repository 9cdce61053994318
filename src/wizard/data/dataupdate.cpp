#include "wizard/data/dataupdate.h"

#include "core/app.h"
#include "core/hosts.h"
#include "core/http.h"
#include "core/msg.h"
#include "core/waits.h"
#include "history/historyfile.h"
#include "platform/textfile.h"
#include "wizard/data/frmdata.h"
#include "wizard/data/historypage.h"

namespace hk {

namespace {

void hideDataScreen(App& app)
{
    if (app.fData && app.fData->isLoaded())
        app.fData->hideForm();
}

void showLoadedDataScreen(App& app)
{
    if (app.fData && app.fData->isLoaded())
        app.fData->showForm();
}

bool stopped(const App& app)
{
    return app.st.bytErr == 1 || app.st.bytEnd == 1;
}

void fetchHistoryPage(App& app);

} // namespace

bool userUrlUsable(const QString& strUserUrl)
{
    return strUserUrl != QStringLiteral("http://") && strUserUrl.contains(QLatin1Char('.'))
        && strUserUrl.size() > 11;
}

QStringList historyPageAttempts(const QString& strUserUrl)
{
    if (userUrlUsable(strUserUrl))
        return {strUserUrl};
    return hosts::historyPageUrls();
}

void prcDataUpdate(App& app)
{
    AppState& st = app.st;
    doEvents(app);
    st.bytErr = 0;
    showWait(app);
    prcWaitWait(app);
    hideDataScreen(app);
    try {
        fetchHistoryPage(app);
    } catch (...) {
        // Reported by the caller as a failed fetch; the history file was only ever
        // replaced whole, so it holds the old history or a checked new one.
        st.bytErr = 1;
        unloadWait(app);
        showLoadedDataScreen(app);
    }
}

namespace {

void fetchHistoryPage(App& app)
{
    AppState& st = app.st;

    auto notAvailable = [&app] {
        unloadWait(app);
        app.st.bytErr = 2;
    };
    auto errorExit = [&app] {
        app.st.bytErr = 1;
        unloadWait(app);
        showLoadedDataScreen(app);
    };

    const QStringList urls = historyPageAttempts(st.strUserUrl);
    bool completed = false;
    for (const QString& url : urls) {
        doEvents(app);
        QString page = fncHttpGet(app, url);
        if (!historypage::hasFixedDrawLine(page))
            continue;
        page = historypage::foldBreaks(page);
        const int breaks = historypage::countBreaks(page, [&app] {
            doEvents(app);
            return !stopped(app);
        });
        // A cancel (or the program closing) only cuts the count short: the page is
        // measured by that count and the remaining addresses are tried (their
        // requests are given up at once while the stop stands).
        const int published = st.intKaisu;
        if (breaks < published)
            continue;

        QString list;
        const historypage::Cut cut = historypage::cutList(page, &list);
        if (cut == historypage::Cut::NoMarkers) {
            notAvailable();
            return;
        }
        if (cut == historypage::Cut::Reversed) {
            errorExit();
            return;
        }
        st.strSelData = list;
        if (st.bytErr == 1 || st.bytErr == 2 || st.bytEnd == 1) {
            unloadWait(app);
            return;
        }
        doEvents(app);
        if (list.size() < historypage::kMinListLength) {
            notAvailable();
            return;
        }
        list = historypage::addLeadingZeros(list);
        doEvents(app);

        // A page whose lines the history reader would reject must never replace a
        // readable history: it counts as a page that did not fit.
        QString history;
        if (!historypage::toHistoryText(historypage::listToText(list), &history))
            continue;
        // The line breaks were counted over the whole page; a list that holds
        // fewer draws than have been published would replace the history with
        // a part of it.
        if (splitTextLines(history).size() < published)
            continue;
        st.strSelData = list;
        prcDataUpdateSave(app, history);
        if (st.bytErr == 1 || st.bytErr == 2 || st.bytEnd == 1) {
            unloadWait(app);
            return;
        }
        if (breaks == published) {
            completed = true;
            break;
        }
    }
    if (!completed) {
        notAvailable();
        return;
    }
    unloadWait(app);
    if (st.bytDataUpdated != 0 && st.bytEnd == 0)
        msgBox(app, QStringLiteral("データを更新しました。"), MsgIcon::Information);
    showLoadedDataScreen(app);
}

} // namespace

void prcDataUpdateSave(App& app, const QString& history)
{
    doEvents(app);
    bool written = false;
    try {
        written = writeTextFile(historyFilePath(app.st.strAppPath), history);
    } catch (...) {
        written = false;
    }
    if (!written) {
        app.st.bytErr = 1;
        unloadWait(app);
        msgBox(app, QStringLiteral("更新するデータを保存出来ませんでした。"), MsgIcon::Exclamation);
        return;
    }
    app.st.strDemeData = history;
}

} // namespace hk
